/*
 * Fills a GlesCoreTable with capture-less lambdas that record each call on the RecordingGl
 * constructed last, found through g_recorder. MakeTable first gives every core function a
 * recording body that returns a value-initialised result. GiveBehaviour then replaces a few of
 * these with versions that hand out names, answer queries or remember attribute bindings. The
 * table is built once and shared by all recorders. With no recorder alive, nothing is recorded and
 * names fall back to 1.
 */
#include "RecordingGl.h"

#include <type_traits>

namespace GfxTest {
namespace {

RecordingGl* g_recorder = nullptr;

template <class T> long long AsInteger(T value)
{
    // A pointer is kept only as present (1) or null (0), so recorded arguments compare equal from
    // run to run.
    if constexpr (std::is_pointer_v<T>)
        return value != nullptr;
    else
        return static_cast<long long>(value);
}

// Noter{"glFoo"}(a, b) records the call glFoo(a, b).
struct Noter {
    const char* name;
    template <class... Arguments> void operator()(Arguments... arguments) const
    {
        // Calls made while no recorder exists are dropped.
        if (g_recorder)
            g_recorder->Record(GlCall {name, {AsInteger(arguments)...}});
    }
};

template <class Result> Result Neutral()
{
    // Zero, null or false for the result type; void functions return nothing.
    if constexpr (!std::is_void_v<Result>)
        return Result {};
}

GLuint NextName()
{
    return g_recorder ? g_recorder->NextName() : 1;
}

void GiveBehaviour(Qorv::Graphics::GlesCoreTable& table)
{
    // A null array or a non-positive count fills nothing.
    static const auto generate = [](GLsizei count, GLuint* names) {
        for (GLsizei i = 0; names && i < count; ++i)
            names[i] = NextName();
    };
    table.glGenTextures = [](GLsizei n, GLuint* names) {
        Noter {"glGenTextures"}(n);
        generate(n, names);
    };
    table.glGenBuffers = [](GLsizei n, GLuint* names) {
        Noter {"glGenBuffers"}(n);
        generate(n, names);
    };
    table.glCreateShader = [](GLenum stage) -> GLuint {
        Noter {"glCreateShader"}(stage);
        return NextName();
    };
    table.glCreateProgram = []() -> GLuint {
        Noter {"glCreateProgram"}();
        return NextName();
    };
    // These bodies replace the recording ones and record nothing themselves. Every status query
    // answers GL_TRUE, so compile and link checks pass.
    table.glGetShaderiv = [](GLuint, GLenum, GLint* value) { *value = GL_TRUE; };
    table.glGetProgramiv = [](GLuint, GLenum, GLint* value) { *value = GL_TRUE; };
    table.glGetUniformLocation = [](GLuint program, const GLchar* name) -> GLint {
        // Program * 8 plus the first character mod 8. For program 2 and "uColor" ('u' is 117, and
        // 117 % 8 = 5), the location is 21.
        return GLint(program * 8 + (name[0] % 8));
    };
    table.glBindAttribLocation = [](GLuint program, GLuint index, const GLchar* name) {
        Noter {"glBindAttribLocation"}(program, index, name);
        if (g_recorder && name)
            g_recorder->BindAttribute(program, name, GLint(index));
    };
    table.glGetAttribLocation = [](GLuint program, const GLchar* name) -> GLint {
        Noter {"glGetAttribLocation"}(program, name);
        return g_recorder && name ? g_recorder->AttributeLocation(program, name) : 0;
    };
    // Only the attribute limit gets a non-zero answer (16).
    table.glGetIntegerv = [](GLenum name, GLint* value) {
        Noter {"glGetIntegerv"}(name);
        *value = name == GL_MAX_VERTEX_ATTRIBS ? 16 : 0;
    };
    table.glGetString
        = [](GLenum) -> const GLubyte* { return reinterpret_cast<const GLubyte*>(""); };
}

Qorv::Graphics::GlesCoreTable MakeTable()
{
    Qorv::Graphics::GlesCoreTable table;
// Expands every function in the core list, for all three groups, into a lambda with its own
// parameters that records its name and arguments.
#define RECORD(result, name, parameters, arguments)                                                \
    table.name = [] parameters -> result {                                                         \
        Noter {#name} arguments;                                                                   \
        return Neutral<result>();                                                                  \
    };
    QORV_GLES20_CORE_FUNCTIONS(RECORD, RECORD, RECORD)
#undef RECORD
    GiveBehaviour(table);
    return table;
}

} // namespace

RecordingGl::RecordingGl()
{
    // The newest recorder takes over. The destructor clears the pointer only while it still points
    // here, so destroying an older recorder leaves a newer one active.
    g_recorder = this;
}

RecordingGl::~RecordingGl()
{
    if (g_recorder == this)
        g_recorder = nullptr;
}

const Qorv::Graphics::GlesCoreTable& RecordingGl::Table() const
{
    // Built on first use and shared by every RecordingGl. Its functions reach the current recorder
    // through g_recorder, not through this object.
    static const Qorv::Graphics::GlesCoreTable table = MakeTable();
    return table;
}

std::vector<GlCall> RecordingGl::CallsOf(const std::string& name) const
{
    std::vector<GlCall> found;
    for (const GlCall& call : m_calls) {
        if (call.name == name)
            found.push_back(call);
    }
    return found;
}

std::vector<std::string> RecordingGl::Names() const
{
    std::vector<std::string> names;
    for (const GlCall& call : m_calls)
        names.push_back(call.name);
    return names;
}

} // namespace GfxTest
