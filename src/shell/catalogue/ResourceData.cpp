/*
 * Reads one set's definition through the OverrrideSystemManager base: ReadData builds the path and
 * hands it to SetJsonFilePath, and ParseJson, when given text, commits the string members. m_read
 * turns true only in ParseJson, so ReadData's result shows whether a well-formed object was
 * parsed.
 */
#include "shell/catalogue/ResourceData.h"

#include "core/trace/TracePoint.h"
#include "files/io/File.h"
#include "files/json/JsonReader.h"
#include "shell/catalogue/CatalogueText.h"
#include "shell/catalogue/JsonMembers.h"

namespace Qorv::VantryDavivov {

ResourceData::ResourceData()
    : OverrrideSystemManager(Allocator::ICoreAllocator::GetDefaultAllocator())
{
}

bool ResourceData::ReadData(const std::u16string& folder)
{
    // Cleared first, so a failed read leaves no values from an earlier read.
    m_definition.clear();
    m_read = false;
    // A folder path longer than kMaxTextLength is refused whole rather than cut.
    if (!NarrowText(folder, kMaxTextLength, m_folder)) {
        QORV_TRACE_ERROR("Content", "asset set folder path too long; set dropped");
        return false;
    }
    const std::string path = m_folder + kDefinitionFileName;
    SetJsonFilePath(path);
    // Reported only when nothing was parsed, no text was kept and the file exists, so a missing
    // file stays silent.
    if (!m_read && GetJsonText().empty() && IO::File::Exists(path.c_str()))
        QORV_TRACE_ERROR("Content", "%s is empty or unreadable; set dropped", path.c_str());
    return m_read;
}

void ResourceData::ParseJson(const std::string& text)
{
    // Members are collected apart and moved in only on success, so a damaged file leaves the set
    // without values. When a name appears twice, the later value replaces the earlier one.
    std::unordered_map<std::string, std::string> parsed;
    const bool wellFormed = ReadTopLevelMembers(text, m_allocator, [&](const JsonMember& member) {
        if (member.valueEvent == Json::JsonReader::kEventString) {
            parsed[member.name] = member.text;
            return;
        }
        QORV_TRACE_ERROR("Content", "%s%s: the value of \"%s\" is not a string; key ignored",
            m_folder.c_str(), kDefinitionFileName, member.name);
    });
    if (!wellFormed) {
        QORV_TRACE_ERROR("Content", "%s%s is not a JSON object; set dropped", m_folder.c_str(),
            kDefinitionFileName);
        return;
    }
    m_definition = std::move(parsed);
    m_read = true;
}

std::string ResourceData::GetData(const std::string& key) const
{
    const auto it = m_definition.find(key);
    // Returns a copy. An absent key and an empty value both give "", and DataExists tells them
    // apart.
    return it == m_definition.end() ? std::string() : it->second;
}

bool ResourceData::DataExists(const std::string& key) const
{
    return m_definition.count(key) != 0;
}

} // namespace Qorv::VantryDavivov
