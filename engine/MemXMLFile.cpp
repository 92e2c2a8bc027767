/*
 * Passes each settings call on to one CXMLFile, which the path constructor creates and the
 * destructor deletes. An object built by the default constructor holds none, so each method tests
 * the pointer first: value reads then hand back the caller's default, and the listing, deleting
 * and writing calls give 0.
 */
#include "engine/MemXMLFile.h"

// A null path goes on as an empty string, so CXMLFile is not handed a null pointer here.
CMemXMLFile::CMemXMLFile(const char* path) : m_file(new CXMLFile(path ? path : "", 0)) {}

CMemXMLFile::~CMemXMLFile()
{
    // Null after the default constructor, which delete accepts; copying is disabled, so no second
    // object frees the same file.
    delete m_file;
}

int CMemXMLFile::GetKeyNames(const std::string& section, std::vector<std::string>& names)
{
    // Without a file, names stays as the caller passed it.
    return m_file ? m_file->GetKeyNames(section, names) : 0;
}

int CMemXMLFile::DelSection(const std::string& section)
{
    return m_file ? m_file->DelSection(section) : 0;
}

int CMemXMLFile::DelAllSections()
{
    return m_file ? m_file->DelAllSections() : 0;
}

std::string CMemXMLFile::GetKeyValue(const std::string& key, const std::string& section,
                                     const std::string& attribute, const std::string& defaultValue)
{
    return m_file ? m_file->GetKeyValue(key, section, attribute, defaultValue) : defaultValue;
}

int CMemXMLFile::GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                             int defaultValue)
{
    return m_file ? m_file->GetKeyValue(key, section, attribute, defaultValue) : defaultValue;
}

ULONG CMemXMLFile::GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                               ULONG defaultValue)
{
    return m_file ? m_file->GetKeyValue(key, section, attribute, defaultValue) : defaultValue;
}

double CMemXMLFile::GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                                double defaultValue)
{
    return m_file ? m_file->GetKeyValue(key, section, attribute, defaultValue) : defaultValue;
}

int CMemXMLFile::SetKey(const std::string& value, std::string& key, std::string& section, std::string attribute)
{
    // Key and section are passed on as the caller's own strings, not as copies.
    return m_file ? m_file->SetKey(value, key, section, attribute) : 0;
}

int CMemXMLFile::SetKey(int value, std::string& key, std::string& section, std::string attribute)
{
    return m_file ? m_file->SetKey(value, key, section, attribute) : 0;
}

int CMemXMLFile::SetKey(ULONG value, std::string& key, std::string& section, std::string attribute)
{
    return m_file ? m_file->SetKey(value, key, section, attribute) : 0;
}

int CMemXMLFile::SetKey(double value, std::string& key, std::string& section, std::string attribute)
{
    return m_file ? m_file->SetKey(value, key, section, attribute) : 0;
}
