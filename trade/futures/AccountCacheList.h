#pragma once

#include "engine/TradeAccount.h"
#include "platform/core/WinApi.h"

#include <cstdlib>
#include <vector>

namespace futures {

class CCacheOwner;

// The process-wide list of one kind of account cache and its tick: the
// futures cache's and the stock plug-in's cache's alike. One list per plug-in
// (this code is linked into each); caches live until the process ends and
// the account's next view takes its cache over.
//
// A Cache has Account(), OnTimer(), kTimerId and kTickMs, and lets this list
// set its owner (m_owner). User-interface thread only.
template <class Cache>
class CAccountCacheList {
public:
    using List = std::vector<Cache*>;

    // The list. The first call sets it up, arms the cache tick and
    // registers the routine that deletes every cache at exit.
    static List& Get()
    {
        List*& list = Slot();
        if (!list) {
            static bool armed = false;
            list = new List;
            if (!armed) {
                armed = true;
                // The id asked for a window-less timer may be replaced;
                // nothing stops this timer, so its id is not kept.
                SetTimer(nullptr, Cache::kTimerId, Cache::kTickMs, &CAccountCacheList::Tick);
                std::atexit(&CAccountCacheList::DeleteAll);
            }
        }
        return *list;
    }

    // The account's cache or null; its owner stays.
    static Cache* Find(const List& list, const CTradeAccount& account)
    {
        for (Cache* cache : list)
            if (cache->Account() == account)
                return cache;
        return nullptr;
    }

    // The account's cache, which `owner` now owns; made by `make` and
    // appended when the list has none.
    template <class Make>
    static Cache* Take(List& list, const CTradeAccount& account, CCacheOwner* owner, Make make)
    {
        if (Cache* cache = Find(list, account)) {
            cache->m_owner = owner;
            return cache;
        }
        list.push_back(make());
        return list.back();
    }

    // Clears the owner of every cache `owner` owns.
    static void Detach(const CCacheOwner* owner)
    {
        List* list = Slot();
        if (!list || !owner)
            return;
        for (Cache* cache : *list)
            if (cache->m_owner == owner)
                cache->m_owner = nullptr;
    }

    // The tick: every cache's OnTimer, in list order. A cache made while
    // the tick runs (by an owner told of its changes) joins the next one.
    static void Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        const List* list = Slot();
        const size_t count = list ? list->size() : 0;
        for (size_t i = 0; i < count && Slot() && i < Slot()->size(); ++i)
            (*Slot())[i]->OnTimer();
    }

private:
    static List*& Slot()
    {
        static List* list = nullptr;
        return list;
    }

    // Every cache goes with the process, and the list with them.
    static void DeleteAll()
    {
        List* list = Slot();
        Slot() = nullptr;
        for (Cache* cache : *list)
            delete cache;
        delete list;
    }
};

} // namespace futures
