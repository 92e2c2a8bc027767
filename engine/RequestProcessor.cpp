#include "engine/RequestProcessor.h"

#include <algorithm>
#include <vector>

namespace {

// Created with the first processor and freed with the last, through a plain
// pointer: delegates destroyed during static destruction still find a valid
// (empty) registry whatever order the statics go in.
std::vector<CRequestProcessor*>* s_registry = nullptr;

}

CRequestProcessor::CRequestProcessor()
{
    if (!s_registry)
        s_registry = new std::vector<CRequestProcessor*>;
    s_registry->push_back(this);
}

CRequestProcessor::~CRequestProcessor()
{
    if (!s_registry)
        return;
    auto it = std::find(s_registry->begin(), s_registry->end(), this);
    if (it != s_registry->end())
        s_registry->erase(it);
    if (s_registry->empty()) {
        delete s_registry;
        s_registry = nullptr;
    }
}

int CRequestProcessor::OnCommitRequest(CRequest*)
{
    return 0;
}

void CRequestProcessor::OnCancelRequest(CRequestDelegate*)
{
}

void CRequestProcessor::OnCancelRequest(int)
{
}

int CRequestProcessor::GetProcessorCount()
{
    return s_registry ? static_cast<int>(s_registry->size()) : 0;
}

CRequestProcessor* CRequestProcessor::GetProcessor(int index)
{
    if (!s_registry || index < 0 || index >= static_cast<int>(s_registry->size()))
        return nullptr;
    return (*s_registry)[static_cast<size_t>(index)];
}
