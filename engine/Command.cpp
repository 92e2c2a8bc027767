#include "engine/Command.h"

CCommand::CCommand(const std::string& name, const CCmdVal& value, const std::string& route)
    : m_route(route)
    , m_name(name)
    , m_value(value)
{
}
