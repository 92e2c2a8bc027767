/*
 * Keeps settings as an XML tree of root, sections and keys, with the values in attributes. The
 * constructor loads or creates the file; a null m_document means it cannot be used, and then reads
 * give their defaults and changes return 0. Names pass through AddPreFix on the way in and
 * DelPreFix on the way out, because an XML name cannot begin with a digit. Most changes end in
 * SaveAfterChange, which either writes the whole file through Printer or leaves that to a later
 * SaveFile.
 */
#include "engine/XMLFile.h"

#include "engine/SetAsideFile.h"

#include "platform/core/File.h"
#include "platform/core/Gbk.h"
#include "platform/core/Str.h"

#include <cstring>

namespace {

const char kRootName[] = "ROOT";
const char kVersion[] = "1.0";
const char kEncoding[] = "GB2312";
const char kComment[] = "1.0";
const char kIndent[] = "    ";

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// A name byte below 0x80 that the XML parser reads as part of a name.
bool IsAsciiNameByte(unsigned char c, bool first)
{
    if (IsAsciiLetter(c) || c == '_')
        return true;
    // A digit is refused in first place, which is why AddPreFix puts an underscore before it.
    return !first && (IsAsciiDigit(c) || c == '-' || c == '.' || c == ':');
}

// Looks at direct children only and compares byte for byte; among children of the same name the
// first one wins.
TiXmlElement* ChildNamed(TiXmlNode* parent, const std::string& name)
{
    for (TiXmlElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->ValueStr() == name)
            return child;
    }
    return nullptr;
}

// Adds to the list without clearing it, keeps duplicates, and gives the names back as callers
// wrote them.
void AppendChildNames(TiXmlElement* element, std::vector<std::string>& names)
{
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::string name = child->ValueStr();
        CXMLFile::DelPreFix(name);
        if (!name.empty())
            names.push_back(name);
    }
}

// Markup characters and control bytes as references; GBK bytes as they are.
void AppendEscaped(std::string& out, const std::string& text)
{
    for (unsigned char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // The loop variable is unsigned, so a GBK byte such as 0xC4 counts as 196 and not as a
            // negative number below 0x20. A line feed is written as a reference with the hex
            // digits 0A.
            if (c < 0x20)
                out += core::str::Format("&#x%02X;", unsigned(c));
            else
                out += char(c);
        }
    }
}

// Prints a document in the XML library's own layout (one node a line, four
// spaces a level), escaping every markup character of attribute values; the
// library's printer passes "&#x" through unescaped, which would turn a value
// such as "&#x41;" into "A" on the next read.
class Printer : public TiXmlVisitor {
public:
    const std::string& Text() const { return m_text; }

    bool Visit(const TiXmlDeclaration& declaration) override
    {
        Indent();
        m_text += "<?xml";
        // Empty parts of the declaration are left out; the declaration the constructor makes has
        // no standalone part.
        if (*declaration.Version())
            m_text += core::str::Format(" version=\"%s\"", declaration.Version());
        if (*declaration.Encoding())
            m_text += core::str::Format(" encoding=\"%s\"", declaration.Encoding());
        if (*declaration.Standalone())
            m_text += core::str::Format(" standalone=\"%s\"", declaration.Standalone());
        m_text += " ?>\n";
        return true;
    }

    bool Visit(const TiXmlComment& comment) override
    {
        Indent();
        // Not escaped, because references mean nothing inside a comment.
        m_text += "<!--" + comment.ValueStr() + "-->\n";
        return true;
    }

    bool Visit(const TiXmlText& text) override
    {
        if (text.CDATA()) {
            Indent();
            m_text += "<![CDATA[" + text.ValueStr() + "]]>\n";
        } else if (m_inlineText) {
            // The text sits between its tags with no indent or line end, so no layout mixes with
            // the value.
            AppendEscaped(m_text, text.ValueStr());
        } else {
            Indent();
            AppendEscaped(m_text, text.ValueStr());
            m_text += "\n";
        }
        return true;
    }

    // An element takes one of three shapes: closed at once when it has no children, on one line
    // when its only child is plain text, and otherwise with each child on its own line.
    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* attribute) override
    {
        Indent();
        m_text += "<" + element.ValueStr();
        for (; attribute; attribute = attribute->Next()) {
            m_text += " " + attribute->NameTStr() + "=\"";
            AppendEscaped(m_text, attribute->ValueStr());
            m_text += "\"";
        }
        const TiXmlNode* first = element.FirstChild();
        if (!first) {
            m_text += " />\n";
        } else if (first->ToText() && first == element.LastChild() && !first->ToText()->CDATA()) {
            m_text += ">";
            // One flag is enough: this element's only child is text, so the next VisitExit is its
            // own.
            m_inlineText = true;
        } else {
            m_text += ">\n";
        }
        // Raised for a childless element as well, since the library calls VisitExit for it too.
        ++m_depth;
        return true;
    }

    bool VisitExit(const TiXmlElement& element) override
    {
        // Lowered before indenting, so the closing tag lines up with the opening one.
        --m_depth;
        // A childless element was already closed in VisitEnter and gets no closing tag.
        if (element.FirstChild()) {
            if (m_inlineText)
                m_inlineText = false;
            else
                Indent();
            m_text += "</" + element.ValueStr() + ">\n";
        }
        return true;
    }

private:
    void Indent()
    {
        for (int i = 0; i < m_depth; ++i)
            m_text += kIndent;
    }

    std::string m_text;
    int m_depth = 0;
    bool m_inlineText = false;
};

}

// A file that parses is used as it is. A missing one is created. One that cannot be read, or that
// cannot be parsed and cannot be copied aside, leaves m_document null and the file untouched.
CXMLFile::CXMLFile(const std::string& path, int deferSave) : m_path(path), m_deferSave(deferSave)
{
    m_document = new TiXmlDocument;
    if (core::file::Exists(m_path)) {
        std::string data;
        if (!core::file::ReadFile(m_path, data)) {
            // It is there but cannot be read: leave it alone, work without it.
            delete m_document;
            m_document = nullptr;
            return;
        }
        if (ParseText(*m_document, data))
            return;
        // Keep what could not be read before an empty file takes its place;
        // without a copy the file stays as it is.
        bool blank = data.find_first_not_of(" \t\r\n") == std::string::npos;
        // A file of nothing but white space has nothing to keep and is replaced without a copy. An
        // empty result from Keep is taken to mean that no copy was made.
        if (!blank && CSetAsideFile::Keep(m_path, data).empty()) {
            delete m_document;
            m_document = nullptr;
            return;
        }
    }

    // A failed parse can leave nodes and an error behind, so both are cleared before the new tree
    // is built. LinkEndChild passes each node to the document, which frees it.
    m_document->Clear();
    m_document->ClearError();
    m_document->LinkEndChild(new TiXmlDeclaration(kVersion, kEncoding, ""));
    m_document->LinkEndChild(new TiXmlComment(kComment));
    m_document->LinkEndChild(new TiXmlElement(kRootName));
    // Written at once, even when saving is deferred, so a path that cannot be written shows up
    // here and not at the first change.
    if (!SaveFile()) {
        delete m_document;
        m_document = nullptr;
    }
}

// Walks the raw text ahead of the parser, which recurses for each level and could run out of
// stack. The count rises at an opening tag and falls at a closing or empty one: a, then b inside
// it, then an empty c gives 1, 2, 3, 2. Text whose tags it cannot follow with certainty counts as
// too deep.
bool CXMLFile::NestsTooDeep(const char* text, size_t length)
{
    const char* p = text;
    const char* const end = text + length;
    auto startsWith = [&](const char* at, const char* what) {
        size_t n = std::strlen(what);
        // The length is compared first, so memcmp never reads past the end.
        return size_t(end - at) >= n && std::memcmp(at, what, n) == 0;
    };
    // Past the first occurrence of `what` at or after `from`; the end when none.
    auto skipPast = [&](const char* from, const char* what) {
        size_t n = std::strlen(what);
        // The start must not lie beyond the end, or the unsigned difference would wrap; the calls
        // below step only over bytes already seen.
        for (const char* q = from; size_t(end - q) >= n; ++q)
            if (std::memcmp(q, what, n) == 0)
                return q + n;
        return end;
    };
    int depth = 0;
    bool markupSeen = false;
    // Text between tags is skipped. Once p reaches the end the search length is zero and the loop
    // stops.
    while ((p = static_cast<const char*>(std::memchr(p, '<', size_t(end - p))))) {
        const bool first = !markupSeen;
        markupSeen = true;
        const unsigned char next = p + 1 < end ? static_cast<unsigned char>(p[1]) : 0;
        if (next == '/') {
            // A stray closing tag leaves the count at 0, so it cannot earn room for an extra level
            // later.
            if (depth > 0)
                --depth;
            p = skipPast(p + 2, ">");
        } else if (startsWith(p, "<!--")) {
            p = skipPast(p + 4, "-->");
        } else if (startsWith(p, "<![CDATA[")) {
            p = skipPast(p + 9, "]]>");
        } else if (next == '?') {
            // The declaration honours quotes only for some of its
            // attributes: it is taken only as the first markup, where
            // misreading it could hide one level at most.
            if (!first)
                return true;
            p = skipPast(p + 2, ">");
        } else if (IsAsciiLetter(next) || next == '_' || next >= 0x7F) {
            // Counted before the test, so exactly kMaxDepth open levels pass and one more is
            // refused. An empty element counts too until its end is seen.
            if (++depth > kMaxDepth)
                return true;
            // The tag, to its '>' outside quoted values.
            char quote = 0;
            const char* q = p + 1;
            for (; q < end; ++q) {
                // Inside quotes only the same quote character ends the value, so a '>' or the
                // other kind of quote there does not end the tag.
                if (quote) {
                    if (*q == quote)
                        quote = 0;
                } else if (*q == '"' || *q == '\'') {
                    quote = *q;
                } else if (*q == '<') {
                    // A '<' before the tag has closed leaves open where the next tag would begin,
                    // so the text is refused.
                    return true;
                } else if (*q == '>') {
                    break;
                }
            }
            // The first name byte has been passed by now, so q[-1] still lies inside the tag. A
            // tag that never closes stays counted, and the scan ends.
            if (q < end && q[-1] == '/')
                --depth; // empty element
            p = q < end ? q + 1 : end;
        } else {
            p = skipPast(p + 1, ">"); // unknown markup ("<!DOCTYPE" and the like)
        }
    }
    return false;
}

bool CXMLFile::ParseText(TiXmlDocument& document, const std::string& text)
{
    document.Clear();
    document.ClearError();
    // Has to come before Parse, as the recursion it guards against happens there.
    if (NestsTooDeep(text.data(), text.size()))
        return false;
    // The legacy setting makes the parser take bytes as they are, so GBK text is not read as
    // UTF-8.
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    // Text without an element, such as an empty file, counts as a failure even when the parser
    // reports no error.
    return !document.Error() && document.RootElement();
}

// Frees the tree but writes nothing: deferred changes are lost unless SaveFile was called before.
CXMLFile::~CXMLFile()
{
    delete m_document;
}

int CXMLFile::SaveFile()
{
    if (!m_document)
        return 0;
    Printer printer;
    m_document->Accept(&printer);
    return core::file::WriteFileAtomic(m_path, printer.Text()) ? 1 : 0;
}

int CXMLFile::SaveAfterChange()
{
    // With saving deferred, 1 means only that the tree was changed; the file still has its old
    // content.
    return m_deferSave ? 1 : SaveFile();
}

TiXmlElement* CXMLFile::Root() const
{
    // The first element is taken whatever its name, so a file whose root is not called ROOT works
    // too.
    return m_document ? m_document->FirstChildElement() : nullptr;
}

// Expects a name that has already been through AddPreFix and does not add the prefix itself.
TiXmlElement* CXMLFile::FindSection(const std::string& prefixedSection) const
{
    TiXmlElement* root = Root();
    return root ? ChildNamed(root, prefixedSection) : nullptr;
}

// "1" becomes "_1", "_1" becomes "__1", and "abc" stays. Names that already start with an
// underscore get one more, or "1" and "_1" would end up as the same element.
void CXMLFile::AddPreFix(std::string& name)
{
    if (!name.empty() && (IsAsciiDigit(name[0]) || name[0] == '_'))
        name.insert(name.begin(), '_');
}

// Undoes AddPreFix: "_1" gives "1" and "__a" gives "_a". A lone underscore before a letter stays,
// because AddPreFix never produces that form.
void CXMLFile::DelPreFix(std::string& name)
{
    if (name.size() >= 2 && name[0] == '_' && (name[1] == '_' || IsAsciiDigit(name[1])))
        name.erase(0, 1);
}

// Tests the name as it will be stored, prefix included, so "600000" is valid although it starts
// with a digit. An empty name is not.
bool CXMLFile::IsValidName(const std::string& name)
{
    std::string prefixed = name;
    AddPreFix(prefixed);
    if (prefixed.empty())
        return false;
    for (size_t pos = 0; pos < prefixed.size();) {
        size_t length = core::gbk::CharLength(prefixed, pos);
        unsigned char lead = static_cast<unsigned char>(prefixed[pos]);
        if (length == 1) {
            // This also refuses a single byte of 0x80 or above, one that does not start a longer
            // character.
            if (!IsAsciiNameByte(lead, pos == 0))
                return false;
        } else {
            // The bytes after a lead byte must still read as name bytes: a
            // trail byte such as '@', '\\' or '|' would end the name.
            for (size_t i = pos + 1; i < pos + length; ++i) {
                unsigned char c = static_cast<unsigned char>(prefixed[i]);
                if (c < 0x80 && !IsAsciiNameByte(c, false))
                    return false;
            }
        }
        pos += length;
    }
    return true;
}

std::string CXMLFile::GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                                  const std::string& defaultValue)
{
    TiXmlElement* root = Root();
    if (!root)
        return defaultValue;
    std::string k = key, s = section, a = attribute;
    AddPreFix(k);
    AddPreFix(s);
    AddPreFix(a);
    // Starts as the default, which the search leaves alone when it finds no key.
    std::string value = defaultValue;
    GetKeyValue(root, k, s, a, value);
    return value;
}

// Searches depth first, an element before its children, so the section may sit at any level, while
// SetKey looks only right under the root. A section of the right name without the key does not end
// the search; a later one may still have it.
int CXMLFile::GetKeyValue(TiXmlElement* element, std::string& key, std::string& section, std::string& attribute,
                          std::string& value)
{
    if (!element)
        return 0;
    if (element->ValueStr() == section) {
        if (TiXmlElement* found = ChildNamed(element, key)) {
            const std::string* text = found->Attribute(attribute);
            // The key counts as found even without the attribute; the value is then empty, not the
            // default.
            value = text ? *text : std::string();
            return 1;
        }
    }
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Elements without child elements are skipped, since they cannot hold a key.
        if (child->FirstChildElement() && GetKeyValue(child, key, section, attribute, value))
            return 1;
    }
    return 0;
}

int CXMLFile::GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                          int defaultValue)
{
    std::string text = GetKeyValue(key, section, attribute, std::string());
    // Absent and empty look the same here, so a key stored with an empty value gives the default
    // too. The other numeric overloads follow the same rule.
    return text.empty() ? defaultValue : core::str::Atoi(text);
}

ULONG CXMLFile::GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                            ULONG defaultValue)
{
    std::string text = GetKeyValue(key, section, attribute, std::string());
    return text.empty() ? defaultValue : ULONG(core::str::Atoi(text));
}

double CXMLFile::GetKeyValue(const std::string& key, const std::string& section, const std::string& attribute,
                             double defaultValue)
{
    std::string text = GetKeyValue(key, section, attribute, std::string());
    return text.empty() ? defaultValue : core::str::Atof(text);
}

int CXMLFile::SetKey(const std::string& value, const std::string& key, const std::string& section,
                     const std::string& attribute)
{
    TiXmlElement* root = Root();
    // All three names are checked before the tree is touched, so a refused call changes nothing.
    if (!root || !IsValidName(key) || !IsValidName(section) || !IsValidName(attribute))
        return 0;
    std::string k = key, s = section, a = attribute;
    AddPreFix(k);
    AddPreFix(s);
    AddPreFix(a);

    if (TiXmlElement* sectionElement = ChildNamed(root, s)) {
        if (TiXmlElement* keyElement = ChildNamed(sectionElement, k)) {
            keyElement->SetAttribute(a, value);
        } else {
            TiXmlElement* created = new TiXmlElement(k);
            created->SetAttribute(a, value);
            sectionElement->LinkEndChild(created);
        }
    } else {
        // The new section is completed first and linked to the root last; from then on the tree
        // owns both elements.
        TiXmlElement* created = new TiXmlElement(s);
        TiXmlElement* keyElement = new TiXmlElement(k);
        keyElement->SetAttribute(a, value);
        created->LinkEndChild(keyElement);
        root->LinkEndChild(created);
    }
    return SaveAfterChange();
}

int CXMLFile::SetKey(int value, const std::string& key, const std::string& section, const std::string& attribute)
{
    return SetKey(core::str::Format("%d", value), key, section, attribute);
}

int CXMLFile::SetKey(ULONG value, const std::string& key, const std::string& section, const std::string& attribute)
{
    // Goes through int: 4294967295 is written as -1, and the ULONG read casts it back when ULONG
    // has 32 bits.
    return SetKey(core::str::Format("%i", int(value)), key, section, attribute);
}

int CXMLFile::SetKey(double value, const std::string& key, const std::string& section, const std::string& attribute)
{
    // Six decimals are kept: 0.1234567 is stored as 0.123457.
    return SetKey(core::str::Format("%f", value), key, section, attribute);
}

// Takes the section first, unlike DelKey and SetKey. It looks only at the first section of that
// name right under the root, so a key that GetKeyValue finds deeper down is reported as missing.
int CXMLFile::IsKeyExists(const std::string& section, const std::string& key)
{
    std::string s = section, k = key;
    AddPreFix(s);
    AddPreFix(k);
    TiXmlElement* sectionElement = FindSection(s);
    return sectionElement && ChildNamed(sectionElement, k) ? 1 : 0;
}

int CXMLFile::DelKey(const std::string& key, const std::string& section)
{
    TiXmlElement* root = Root();
    if (!root)
        return 0;
    std::string k = key, s = section;
    AddPreFix(k);
    AddPreFix(s);
    // Goes on past a section of the right name that lacks the key, so a key in a second section of
    // that name is found as well.
    for (TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->ValueStr() != s)
            continue;
        if (TiXmlElement* keyElement = ChildNamed(child, k)) {
            // Frees the element. Returning straight away means one key at most is removed per
            // call.
            child->RemoveChild(keyElement);
            return SaveAfterChange();
        }
    }
    // A key that is not there counts as deleted, and the file is not written.
    return 1;
}

int CXMLFile::GetKeyNames(const std::string& section, std::vector<std::string>& names)
{
    std::string s = section;
    AddPreFix(s);
    TiXmlElement* sectionElement = FindSection(s);
    if (!sectionElement)
        return 0;
    AppendChildNames(sectionElement, names);
    return 1;
}

int CXMLFile::IsSectionExists(const std::string& section)
{
    std::string s = section;
    AddPreFix(s);
    return FindSection(s) ? 1 : 0;
}

// Sets an attribute on the section element itself, making the section when it is missing.
int CXMLFile::SetSectionValue(const std::string& value, const std::string& section, const std::string& attribute)
{
    TiXmlElement* root = Root();
    if (!root || !IsValidName(section) || !IsValidName(attribute))
        return 0;
    std::string s = section, a = attribute;
    AddPreFix(s);
    AddPreFix(a);
    TiXmlElement* sectionElement = ChildNamed(root, s);
    if (!sectionElement) {
        sectionElement = new TiXmlElement(s);
        root->LinkEndChild(sectionElement);
    }
    sectionElement->SetAttribute(a, value);
    // Writes the file at once whatever m_deferSave says, and earlier deferred changes go with it.
    return SaveFile();
}

int CXMLFile::SetSectionValue(int value, const std::string& section, const std::string& attribute)
{
    return SetSectionValue(core::str::Format("%d", value), section, attribute);
}

int CXMLFile::SetSectionValue(double value, const std::string& section, const std::string& attribute)
{
    return SetSectionValue(core::str::Format("%f", value), section, attribute);
}

std::string CXMLFile::GetSectionValue(const std::string& section, const std::string& attribute,
                                      const std::string& defaultValue)
{
    std::string s = section, a = attribute;
    AddPreFix(s);
    AddPreFix(a);
    TiXmlElement* sectionElement = FindSection(s);
    if (!sectionElement)
        return defaultValue;
    const std::string* text = sectionElement->Attribute(a);
    // The default stands in only for a missing section; a section without the attribute gives an
    // empty string.
    return text ? *text : std::string();
}

int CXMLFile::GetSectionValue(const std::string& section, const std::string& attribute, int defaultValue)
{
    std::string text = GetSectionValue(section, attribute, std::string());
    // An empty text falls back here, so a missing section and a missing attribute both give the
    // default.
    return text.empty() ? defaultValue : core::str::Atoi(text);
}

double CXMLFile::GetSectionValue(const std::string& section, const std::string& attribute, double defaultValue)
{
    std::string text = GetSectionValue(section, attribute, std::string());
    return text.empty() ? defaultValue : core::str::Atof(text);
}

// Removes the first section of that name with everything in it; a section that is not there counts
// as success.
int CXMLFile::DelSection(const std::string& section)
{
    TiXmlElement* root = Root();
    if (!root)
        return 0;
    std::string s = section;
    AddPreFix(s);
    TiXmlElement* sectionElement = ChildNamed(root, s);
    if (!sectionElement)
        return 1;
    root->RemoveChild(sectionElement);
    return SaveAfterChange();
}

int CXMLFile::DelAllSections()
{
    TiXmlElement* root = Root();
    if (!root)
        return 0;
    // Every section goes, also one whose name the prefix rule would not give
    // back (a hand-written "_a"), and the file is written once.
    bool removed = false;
    // Takes the first child afresh each time, because RemoveChild has freed the one before.
    while (TiXmlElement* child = root->FirstChildElement()) {
        root->RemoveChild(child);
        removed = true;
    }
    // A root that was already empty reports success without a write.
    return removed ? SaveAfterChange() : 1;
}

int CXMLFile::RenameSection(const std::string& oldName, const std::string& newName)
{
    // Only the new name is checked; the old one merely has to match an existing section.
    if (!IsValidName(newName))
        return 0;
    std::string from = oldName, to = newName;
    AddPreFix(from);
    AddPreFix(to);
    TiXmlElement* sectionElement = FindSection(from);
    if (!sectionElement)
        return 0;
    // The value of an element is its tag name, so the keys and attributes stay in place.
    sectionElement->SetValue(to);
    return SaveAfterChange();
}

int CXMLFile::GetSectionNames(std::vector<std::string>& names)
{
    TiXmlElement* root = Root();
    if (!root)
        return 0;
    AppendChildNames(root, names);
    return 1;
}

// Lists the elements inside a section found at any level, where the other overload lists the
// sections under the root.
int CXMLFile::GetSectionNames(const std::string& section, std::vector<std::string>& names)
{
    TiXmlElement* root = Root();
    if (!root)
        return 0;
    std::string s = section;
    AddPreFix(s);
    return GetSectionNames(root, s, names);
}

int CXMLFile::GetSectionNames(TiXmlElement* element, std::string& section, std::vector<std::string>& names)
{
    if (!element)
        return 0;
    if (element->ValueStr() == section) {
        AppendChildNames(element, names);
        // The first section of that name ends the search even when it is empty, unlike the search
        // for a key.
        return 1;
    }
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->FirstChildElement() && GetSectionNames(child, section, names))
            return 1;
    }
    return 0;
}
