/*
 * Tests the OpenGLES20 wrapper's state cache by driving it over a recording GL function table and
 * checking which texture-unit, texture-bind and vertex-attribute-array calls reach GL. A
 * glActiveTexture request is held pending and is sent only when a bind or an upload needs that
 * unit. Bound names are cached per unit, with one entry for GL_TEXTURE_2D and one shared by every
 * other target, and a delete clears a name on all units. Other tests check that the ES 3 entry
 * points record nothing on a 3.0 object, that plain calls pass through, and that interface lookup
 * needs the exact qualified name. Two tests on a headless context check the extension entries
 * loaded from the GL library and that a reused texture name really gets bound.
 */
#include "gfx/gles/OpenGLES20.h"
#include "gfx/gles/DSA.h"
#include "gfx/gles/OpenGLES20Ext.h"
#include "support/HeadlessGlTest.h"

#include "../RecordingGl.h"

#include <gtest/gtest.h>

namespace {

using GfxTest::GlCall;
using Qorv::Graphics::OpenGLES20;

// m_gl is declared before m_object because members are initialised in declaration order, and
// m_object keeps a pointer to m_gl's table. The object is built for version 3.0 with a null first
// argument.
class OpenGLES20Recording : public ::testing::Test {
protected:
    GfxTest::RecordingGl m_gl;
    OpenGLES20 m_object {nullptr, Qorv::Graphics::kGLESVersion30, &m_gl.Table()};
    // Calls made through the interface reference reach the wrapper's overrides, as engine code
    // would call them.
    Qorv::Graphics::IOpenGLES20& Gl() { return m_object; }
};

TEST_F(OpenGLES20Recording, UnitIsSelectedOnlyWhenABindNeedsIt)
{
    // A new name on unit 3: the unit is selected, then bound; an upload on
    // the same unit afterwards selects nothing.
    Gl().glActiveTexture(GL_TEXTURE3);
    // The bind first applies the pending unit 3 and then binds the new name.
    Gl().glBindTexture(GL_TEXTURE_2D, 9);
    // Unit 3 is already applied, so this request records nothing, and the upload below goes
    // straight out.
    Gl().glActiveTexture(GL_TEXTURE3);
    Gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const std::vector<std::string> selected = {"glActiveTexture", "glBindTexture", "glTexImage2D"};
    EXPECT_EQ(m_gl.Names(), selected);
    EXPECT_EQ(m_gl.Calls()[0].arguments[0], GL_TEXTURE3);

    // The bound name again, after another unit was asked for in between: no
    // call at all, and GL's active unit stays 3.
    m_gl.Clear();
    // GL_TEXTURE0 only becomes pending. Asking for unit 3 again cancels it before any bind applies
    // it, and name 9 is still cached on unit 3, so nothing is sent.
    Gl().glActiveTexture(GL_TEXTURE0);
    Gl().glActiveTexture(GL_TEXTURE3);
    Gl().glBindTexture(GL_TEXTURE_2D, 9);
    EXPECT_TRUE(m_gl.Calls().empty());
}

TEST_F(OpenGLES20Recording, PendingUnitIsAppliedByBindsAndUploadsOnly)
{
    Gl().glActiveTexture(GL_TEXTURE1);
    // glGenerateMipmap does not apply pending unit 1. The later request for unit 2 replaces it, so
    // GL_TEXTURE1 never appears in the record.
    Gl().glGenerateMipmap(GL_TEXTURE_2D); // works on the unit applied last
    Gl().glActiveTexture(GL_TEXTURE2);
    // glTexParameteri counts as an upload, so it sends the pending unit 2 first.
    Gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const std::vector<GlCall> expected = {
        {"glGenerateMipmap", {GL_TEXTURE_2D}},
        {"glActiveTexture", {GL_TEXTURE2}},
        {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR}},
    };
    EXPECT_EQ(m_gl.Calls(), expected);
}

// Each row starts from a cleared record and states whether its single bind should reach GL.
TEST_F(OpenGLES20Recording, TwoDimensionalAndOtherTargetsAreCachedApart)
{
    struct Bind {
        GLenum target;
        GLuint name;
        bool reachesGl;
    } binds[] = {
        {GL_TEXTURE_2D, 5, true},
        {GL_TEXTURE_CUBE_MAP, 5, true}, // own entry
        {GL_TEXTURE_2D, 5, false},
        {GL_TEXTURE_CUBE_MAP, 5, false},
        {0x8C1A /* GL_TEXTURE_2D_ARRAY */, 5, false}, // shares the non-2-D entry
        {0x8C1A, 6, true},
        {GL_TEXTURE_CUBE_MAP, 5, true},
    };
    // The fifth row finds cube map 5 in the shared non-2-D entry and is skipped. The sixth row
    // stores 6 there, so the last cube-map bind of 5 has to go out again.
    for (const Bind& bind : binds) {
        m_gl.Clear();
        Gl().glBindTexture(bind.target, bind.name);
        EXPECT_EQ(m_gl.Count("glBindTexture"), bind.reachesGl ? 1u : 0u)
            << std::hex << bind.target << " " << bind.name;
    }
}

// GL hands a deleted texture's name out again at once; a bind of the reused
// name must reach GL although the cache still held it.
TEST_F(OpenGLES20Recording, DeletedTexturesAreForgottenOnEveryUnit)
{
    // Name 4 is cached on unit 0 for 2-D and on unit 5 for the cube map before it is deleted.
    const GLuint name = 4;
    Gl().glActiveTexture(GL_TEXTURE0);
    Gl().glBindTexture(GL_TEXTURE_2D, name);
    Gl().glActiveTexture(GL_TEXTURE5);
    Gl().glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    Gl().glDeleteTextures(1, &name);
    m_gl.Clear();
    // GL's applied unit is still 5, so no unit call is needed, but the bind must be sent because
    // the delete cleared the cache.
    Gl().glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    Gl().glActiveTexture(GL_TEXTURE0);
    Gl().glBindTexture(GL_TEXTURE_2D, name);
    // Both binds reach GL, which shows the delete cleared the entries on unit 0 and on unit 5.
    EXPECT_EQ(m_gl.Count("glBindTexture"), 2u);
}

TEST_F(OpenGLES20Recording, UnitsBeyondTheCacheAlwaysBind)
{
    // Unit 120 has no cache slot, so each bind is sent. The unit itself is still tracked and is
    // selected only once.
    Gl().glActiveTexture(GL_TEXTURE0 + 120);
    Gl().glBindTexture(GL_TEXTURE_2D, 3);
    Gl().glBindTexture(GL_TEXTURE_2D, 3);
    EXPECT_EQ(m_gl.Count("glBindTexture"), 2u);
    EXPECT_EQ(m_gl.Count("glActiveTexture"), 1u);
}

TEST_F(OpenGLES20Recording, AttributeArraySwitchesAreFiltered)
{
    Gl().glEnableVertexAttribArray(16); // beyond the filter: ignored
    Gl().glEnableVertexAttribArray(2);
    Gl().glEnableVertexAttribArray(2);
    Gl().glDisableVertexAttribArray(3); // already off
    Gl().glDisableVertexAttribArray(2);
    // Only the first enable of 2 and the disable of 2 are sent. The repeated enable and the
    // disable of an array that is already off are filtered.
    const std::vector<GlCall> expected = {
        {"glEnableVertexAttribArray", {2}},
        {"glDisableVertexAttribArray", {2}},
    };
    EXPECT_EQ(m_gl.Calls(), expected);
}

TEST_F(OpenGLES20Recording, OpenGLES3EntryPointsDoNothing)
{
    // The names are preset so the check below can show that glGenQueries wrote nothing.
    GLuint queries[2] = {77, 78};
    Gl().glTexImage3D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    Gl().glGenQueries(2, queries);
    EXPECT_EQ(Gl().glMapBufferRange(GL_ARRAY_BUFFER, 0, 4, 0), nullptr);
    EXPECT_EQ(Gl().glIsSync(nullptr), GL_FALSE);
    EXPECT_EQ(Gl().glGetStringi(GL_EXTENSIONS, 0), nullptr);
    EXPECT_EQ(queries[0], 77u);
    // None of the five ES 3 calls above reached the recording table.
    EXPECT_TRUE(m_gl.Calls().empty());
}

TEST_F(OpenGLES20Recording, OtherEntryPointsForwardUnchanged)
{
    Gl().glClearColor(0.5f, 0, 0, 1);
    Gl().glDrawArrays(GL_TRIANGLES, 3, 6);
    // Recorded arguments are integers, so the 0.5f red component is expected as 0.
    const std::vector<GlCall> expected = {
        {"glClearColor", {0, 0, 0, 1}},
        {"glDrawArrays", {GL_TRIANGLES, 3, 6}},
    };
    EXPECT_EQ(m_gl.Calls(), expected);
}

// Lookup returns the object cast to the named interface, so the pointers differ per base class.
// Names it does not provide, or names in another letter case, give null.
TEST_F(OpenGLES20Recording, InterfacesByName)
{
    struct Case {
        const char* name;
        void* expected;
    } cases[] = {
        {"Qorv::Graphics::IGraphicsContext",
            static_cast<Qorv::Graphics::IGraphicsContext*>(&m_object)},
        {"Qorv::Graphics::IOpenGLES20", static_cast<Qorv::Graphics::IOpenGLES20*>(&m_object)},
        {"Qorv::Graphics::IOpenGLES20Impl",
            static_cast<Qorv::Graphics::IOpenGLES20Impl*>(&m_object)},
        {"Qorv::Graphics::IOpenGLES20Ext", nullptr}, // version 3.0: no extension object
        {"Qorv::Graphics::IOpenGLES11", nullptr},
        {"Qorv::Graphics::IOpenGLES2011", nullptr},
        {"qorv::graphics::iopengles20", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_object.GetGraphicsInterface(c.name), c.expected) << c.name;
    // This 3.0 object has no extension object, and it answers null for a proc-address query and
    // for the read-only shader cache path.
    EXPECT_EQ(m_object.GetGLES20Ext(), nullptr);
    EXPECT_EQ(m_object.glGetProcAddress("glDrawArrays"), nullptr);
    EXPECT_EQ(m_object.QueryShaderCacheReadOnlyPath(), nullptr);
    Qorv::Graphics::DSA dsa;
    // A default-built DSA does not hand out the ES 2.0 interface.
    EXPECT_EQ(dsa.GetGraphicsInterface("Qorv::Graphics::IOpenGLES20"), nullptr);
}

// A new object starts from GL's initial state, as its fresh context does.
TEST(OpenGLES20State, NewObjectStartsFromTheInitialGlState)
{
    GfxTest::RecordingGl gl;
    {
        // This object's cached unit, bind and array state is thrown away at the end of the scope.
        OpenGLES20 first(nullptr, Qorv::Graphics::kGLESVersion30, &gl.Table());
        first.glActiveTexture(GL_TEXTURE2);
        first.glBindTexture(GL_TEXTURE_2D, 8);
        first.glEnableVertexAttribArray(1);
    }
    OpenGLES20 second(nullptr, Qorv::Graphics::kGLESVersion30, &gl.Table());
    // The record is cleared after the second object is built, so anything its constructor sends is
    // not counted.
    gl.Clear();
    second.glActiveTexture(GL_TEXTURE2);
    second.glBindTexture(GL_TEXTURE_2D, 8);
    second.glEnableVertexAttribArray(1);
    const std::vector<std::string> expected
        = {"glActiveTexture", "glBindTexture", "glEnableVertexAttribArray"};
    // The second object sends all three calls again, so the cache is per object and not shared.
    EXPECT_EQ(gl.Names(), expected);
}

// The fixture supplies a real headless GL context.
class OpenGLES20Context : public TestSupport::HeadlessGlTest { };

TEST_F(OpenGLES20Context, ExtensionEntriesComeFromTheGlLibrary)
{
    // No function table is given, so this object calls the GL library of the current context. On
    // version 2.0 it creates an extension object.
    OpenGLES20 gl(nullptr, Qorv::Graphics::kGLESVersion20);
    auto* ext = static_cast<Qorv::Graphics::OpenGLES20Ext*>(gl.GetGLES20Ext());
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(gl.GetGraphicsInterface("Qorv::Graphics::IOpenGLES20Ext"),
        static_cast<Qorv::Graphics::IOpenGLES20Ext*>(ext));
    // These entries must resolve on the test context, and the three listed next must stay null
    // there.
    for (const char* loaded :
        {"glMapBufferOES", "glUnmapBufferOES", "glBindVertexArrayOES", "glTexStorage2DEXT"})
        EXPECT_NE(ext->Entry(loaded), nullptr) << loaded;
    for (const char* unset :
        {"glDebugMessageControlKHR", "glBlitFramebufferANGLE", "glStartTilingQCOM"})
        EXPECT_EQ(ext->Entry(unset), nullptr) << unset;

    // The engine maps vertex buffers through the extension.
    GLuint buffer = 0;
    gl.glGenBuffers(1, &buffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_DYNAMIC_DRAW);
    // The buffer is mapped write-only through the OES entry, one byte is written, and unmapping
    // must succeed without leaving a GL error.
    auto* bytes
        = static_cast<unsigned char*>(ext->glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
    ASSERT_NE(bytes, nullptr);
    bytes[0] = 42;
    EXPECT_EQ(ext->glUnmapBufferOES(GL_ARRAY_BUFFER), GL_TRUE);
    EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));
    gl.glDeleteBuffers(1, &buffer);
}

// With Mesa a deleted texture's name comes back from the next glGenTextures:
// the upload after the bind must land in the new texture, not in nothing.
TEST_F(OpenGLES20Context, ReusedTextureNameIsReallyBound)
{
    // Deleting a bound texture resets GL's binding to 0. If the wrapper skipped the second bind
    // because the name matched its cache, the query below would read 0 instead of second.
    OpenGLES20 gl(nullptr, Qorv::Graphics::kGLESVersion20);
    GLuint first = 0;
    gl.glGenTextures(1, &first);
    gl.glBindTexture(GL_TEXTURE_2D, first);
    gl.glDeleteTextures(1, &first);
    GLuint second = 0;
    gl.glGenTextures(1, &second);
    gl.glBindTexture(GL_TEXTURE_2D, second);
    GLint bound = -1;
    gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), second);
    gl.glDeleteTextures(1, &second);
}

} // namespace
