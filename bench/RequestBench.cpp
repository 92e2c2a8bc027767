#include "engine/AlterRequest.h"
#include "engine/AlterRequestProcessor.h"
#include "engine/RequestDelegate.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CountingSubscriber : public CRequestDelegate {
public:
    void OnReply(CRequest*) override { ++m_told; }
    long m_told = 0;
};

// One publication to the subscribers of its topic among many subscriptions
// of other topics, as the status bar and the order windows make them.
void BM_NotifyTopic(benchmark::State& state)
{
    CAlterRequestProcessor::GetInstance();
    const int listeners = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CountingSubscriber>> subscribers;
    for (int i = 0; i < listeners * 10; ++i) {
        subscribers.push_back(std::make_unique<CountingSubscriber>());
        subscribers.back()->CommitRequest(new CAlterRequest(i % 10 == 0 ? "单击品种" : "topic" + std::to_string(i)));
    }
    int data = 0;
    for (auto _ : state)
        CAlterRequest::Notify("单击品种", &data);
    state.SetItemsProcessed(state.iterations() * listeners);
}
BENCHMARK(BM_NotifyTopic)->Arg(1)->Arg(16)->Arg(128);

// Subscribe and cancel by id: what a window does when it opens and closes.
void BM_SubscribeAndCancel(benchmark::State& state)
{
    CAlterRequestProcessor::GetInstance();
    CountingSubscriber subscriber;
    for (auto _ : state) {
        const int id = subscriber.CommitRequest(new CAlterRequest("当前帐号"));
        subscriber.CancelRequest(id);
    }
}
BENCHMARK(BM_SubscribeAndCancel);

}
