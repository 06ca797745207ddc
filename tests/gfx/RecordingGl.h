#pragma once
// A stand-in for the GL library that records every call of the GL ES 2.0
// core functions, with its integer arguments, so tests can check what reached
// GL without a context. It hands out increasing names (textures, buffers,
// shaders, programs), reports shaders and programs as compiled and linked,
// 16 vertex attributes, and uniform locations by a stable small number; an
// attribute's location is the one bound to its name, else 0.

#include "gfx/gles/GlesCoreTable.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace GfxTest {

struct GlCall {
    std::string name;
    std::vector<long long> arguments; // integers and enums; pointers as 0 or 1; floats truncated
    bool operator==(const GlCall& other) const = default;
};

class RecordingGl {
public:
    RecordingGl(); // becomes the recorder the table's functions write to
    ~RecordingGl();

    const Qorv::Graphics::GlesCoreTable& Table() const;
    const std::vector<GlCall>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }
    // The calls of one function, in order.
    std::vector<GlCall> CallsOf(const std::string& name) const;
    size_t Count(const std::string& name) const { return CallsOf(name).size(); }
    // The names of all calls, in order.
    std::vector<std::string> Names() const;

    void Record(GlCall call) { m_calls.push_back(std::move(call)); }
    unsigned NextName() { return ++m_lastName; }
    void BindAttribute(unsigned program, const std::string& name, int location)
    {
        m_attributes[{program, name}] = location;
    }
    int AttributeLocation(unsigned program, const std::string& name) const
    {
        auto found = m_attributes.find({program, name});
        return found != m_attributes.end() ? found->second : 0;
    }

private:
    std::vector<GlCall> m_calls;
    unsigned m_lastName = 0;
    std::map<std::pair<unsigned, std::string>, int> m_attributes;
};

} // namespace GfxTest
