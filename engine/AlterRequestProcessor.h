#pragma once

#include "engine/RequestProcessor.h"

#include <list>
#include <string>

// The notice bus: keeps the subscriptions (requests of kind "ALTER") in the
// order they came and delivers each publication to the subscribers of its
// topic. One instance, built on first use and registered like any processor.
class CAlterRequestProcessor : public CRequestProcessor {
public:
    static CAlterRequestProcessor* GetInstance();

    CAlterRequestProcessor();
    ~CAlterRequestProcessor() override;

    int OnCommitRequest(CRequest* request) override;
    void OnCancelRequest(CRequestDelegate* delegate) override;
    void OnCancelRequest(int id) override;
    int Create() override;
    void Delete();

    // Delivers to every subscriber of the topic (compared byte for byte) as
    // the subscriptions stood when the call began; subscriptions cancelled
    // meanwhile are skipped, so no call reaches a destroyed delegate.
    void Notify(const std::string& topic, void* data);

private:
    struct Subscription {
        CRequest* request;
        bool live; // false once cancelled; the entry then awaits removal
    };

    static bool IsValidate(CRequest* request);
    void Drop(Subscription& subscription);
    void Sweep();

    std::list<Subscription> m_subscriptions;
    // Depth of walks over the list (deliveries, cancels); dead entries are
    // removed only when no walk is running.
    int m_walking = 0;
};
