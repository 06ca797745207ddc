#pragma once
// Common base of everything the game tunes from a JSON file that overrides
// built-in values (rules model, computer players, screens...). It keeps a
// list of candidate paths, reads the first one that opens, whole, and hands
// the text to the derived class's ParseJson. When no candidate opens, or the
// file read is empty or fails, ParseJson is not called and the object keeps
// its built-in values. Main thread only.

#include "core/allocator/ICoreAllocator.h"

#include <string>
#include <vector>

namespace Qorv {

class OverrrideSystemManager {
public:
    // No paths and no text. Without an allocator ReadJsonData reads nothing.
    explicit OverrrideSystemManager(Allocator::ICoreAllocator* allocator);
    virtual ~OverrrideSystemManager() = default;

    // Replaces the candidates by a copy of `paths` (tried in order), then ReadJsonData.
    void SetJsonFilePath(const std::vector<std::string>& paths);
    // Replaces the candidates by the single `path`, then ReadJsonData.
    void SetJsonFilePath(const std::string& path);
    // Reads the first candidate that opens and passes its text to ParseJson.
    void ReadJsonData();

    // Root of the first external storage location; always empty on this host.
    static std::string GetExternalStorage();

    const std::vector<std::string>& GetJsonFilePaths() const { return m_paths; }
    // The text of the file read last; empty when nothing was read.
    const std::string& GetJsonText() const { return m_text; }

protected:
    // Applies the tuning in `text` (UTF-8 JSON); a class with nothing to
    // tune implements it empty. Parse errors are the derived class's concern.
    virtual void ParseJson(const std::string& text) = 0;

    Allocator::ICoreAllocator* m_allocator;

private:
    // True when `path` opened (whatever it held); `m_text` gets its bytes.
    bool ReadCandidate(const std::string& path);

    std::vector<std::string> m_paths;
    std::string m_text;
};

} // namespace Qorv
