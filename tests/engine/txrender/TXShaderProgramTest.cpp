// Shader components, programs and program files, over the recording GL.
#include "engine/EngineGl.h"
#include "engine/EngineTestSupport.h"
#include "engine/txfile/TXFileManager.h"
#include "engine/txrender/TXShaderManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tarnex;
using EngineTest::Bytes;

class TXShaderProgramTest : public EngineTest::RecordingRendererTest {
protected:
    // Each component gets empty declaration and entry text of length 0, so components built here
    // differ only in name, stage, sort id and an optional single mat4 uniform.
    TXSmartPointer<TXShaderComponent> component(
        const char* name, TXShaderDefs::ShaderTp stage, int sortId, const char* uniform = nullptr)
    {
        TXSmartPointer<TXShaderComponent> c(renderer().createShaderComponent(4));
        c->init(TXString(name), stage, sortId);
        const char* text = "";
        c->setDeclaration(text, 0);
        c->setEntry(text, 0);
        if (uniform != nullptr)
            c->addUniform(uniform, TXShaderDefs::kMat4);
        return c;
    }
};

// The vertex component is added last yet is expected first; the two fragment components follow by
// ascending sort id, 50 before 150, not in the order they were added.
TEST_F(TXShaderProgramTest, ComponentsSortVertexFirstThenById)
{
    TXSmartPointer<TXShaderProgram> program(renderer().createShaderProgram());
    auto fog = component("Fog", TXShaderDefs::kFragment, 150);
    auto texture = component("Tex", TXShaderDefs::kFragment, 50);
    auto mvp = component("MVP", TXShaderDefs::kVertex, 0);
    program->addComponent(fog.get());
    program->addComponent(texture.get());
    program->addComponent(mvp.get());
    ASSERT_EQ(program->getComponentCount(), 3);
    EXPECT_EQ(program->getComponent(0), mvp.get());
    EXPECT_EQ(program->getComponent(1), texture.get());
    EXPECT_EQ(program->getComponent(2), fog.get());
    // A component with an empty name is expected to have id 0, while a named one gets a nonzero
    // id.
    EXPECT_EQ(component("", TXShaderDefs::kVertex, 0)->getId(), 0u);
    EXPECT_NE(mvp->getId(), 0u);
}

TEST_F(TXShaderProgramTest, VertexOnlyProgramDoesNotCompile)
{
    TXSmartPointer<TXShaderProgram> program(renderer().createShaderProgram());
    auto mvp = component("MVP", TXShaderDefs::kVertex, 0);
    program->addComponent(mvp.get());
    // Clearing the recorded calls makes the counts below cover only the compile step.
    gl().Clear();
    // With no fragment stage, compile returns 0 before any GL shader or program object is created.
    EXPECT_EQ(program->compile(), 0);
    EXPECT_EQ(gl().Count("glCreateShader"), 0u);
    EXPECT_EQ(gl().Count("glCreateProgram"), 0u);
}

// Two vertex components declare the same "u_modelView" and the fragment one declares "u_other", so
// two distinct names come from three declarations.
TEST_F(TXShaderProgramTest, SharedUniformsMakeOneRecordAndUploadOnlyWhenMarked)
{
    TXSmartPointer<TXShaderProgram> program(renderer().createShaderProgram());
    auto a = component("A", TXShaderDefs::kVertex, 0, "u_modelView");
    auto b = component("B", TXShaderDefs::kVertex, 10, "u_modelView");
    auto f = component("F", TXShaderDefs::kFragment, 0, "u_other");
    for (TXShaderComponent* c : {a.get(), b.get(), f.get()})
        program->addComponent(c);
    ASSERT_EQ(program->compile(), 1);
    program->activate();
    gl().Clear();
    // Right after compiling, applyUniforms(0) uploads nothing; applyUniforms(1) then uploads once
    // per distinct name (u_modelView once, u_other once), giving two calls rather than three.
    program->applyUniforms(0);
    EXPECT_EQ(gl().Count("glUniformMatrix4fv"), 0u) << "nothing marked after compiling";
    program->applyUniforms(1);
    EXPECT_EQ(gl().Count("glUniformMatrix4fv"), 2u) << "one record per name";
}

// A program file written field by field; GLSL paths are relative to the
// search location.
Bytes programFile(const std::string& componentName, uint32_t components = 1)
{
    Bytes b;
    // The third leading field is the component count, which the "toomany" case sets to 33.
    b.u32(0).u32(0).u32(components);
    for (uint32_t i = 0; i < components; ++i) {
        b.u32(1);
        // Strings are written as an i16 length followed by the characters, with no terminator.
        b.i16(static_cast<int16_t>(componentName.size())).text(componentName);
        // The first component is written with 0 in this field and every later one with 1, followed
        // by an i32 0.
        b.u32(i == 0 ? 0 : 1).i32(0);
        // The declaration path comes before the entry path, matching the order of the two files
        // the test writes.
        for (const std::string path : {"decl.glsl", "entry.glsl"})
            b.i16(static_cast<int16_t>(path.size())).text(path);
        const std::string uniform = "u_modelViewProjection";
        // Each component ends with one uniform: its name, then its type as a u32.
        b.i16(static_cast<int16_t>(uniform.size())).text(uniform).u32(TXShaderDefs::kMat4);
    }
    return b;
}

TEST_F(TXShaderProgramTest, ProgramFilesAreCheckedAsRead)
{
    // The GLSL files and the .bin program files share this folder, which becomes the application
    // search location, so loadProgram finds both by relative name.
    EngineTest::ScratchDirectory folder;
    folder.write("decl.glsl", std::string("uniform mat4 u_modelViewProjection;"));
    folder.write("entry.glsl", std::string("gl_Position = vec4(0.0);"));
    TXFileManager* files = TXFileManager::getInstance();
    files->addSearchLocation(TXFileManager::kLocationApplication, folder.path().c_str());

    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        bool loads;
    };
    auto cut = programFile("Base");
    std::vector<uint8_t> shortFile = cut.data();
    // Dropping the last 3 bytes cuts into the final u32 uniform type, so the read runs out partway
    // through the last field.
    shortFile.resize(shortFile.size() - 3);
    // This component names "no.glsl" for both paths, a file the folder lacks, and the data stops
    // before any uniform is written.
    Bytes missingText;
    missingText.u32(0)
        .u32(0)
        .u32(1)
        .u32(0)
        .i16(4)
        .text("Base")
        .u32(0)
        .i32(0)
        .i16(7)
        .text("no.glsl")
        .i16(7)
        .text("no.glsl");
    // Only the 31-character name is expected to load; a 40-character name, a truncated file, 33
    // components and missing GLSL text are each expected to fail.
    const Case cases[] = {
        {"name31", programFile(std::string(31, 'n')).data(), true},
        {"name40", programFile(std::string(40, 'n')).data(), false},
        {"short", shortFile, false},
        {"toomany", programFile("Base", 33).data(), false},
        {"missingtext", missingText.data(), false},
    };
    for (const Case& c : cases) {
        folder.write(std::string(c.file) + ".bin", c.bytes);
        TXSmartPointer<TXShaderProgram> program(TXShaderManager::loadProgram("", c.file, "bin"));
        EXPECT_EQ(program.get() != nullptr, c.loads) << c.file;
        if (program.get() != nullptr) {
            // Only "name31" reaches these checks, so they expect its one component, its full
            // 31-character name and its one uniform.
            ASSERT_EQ(program->getComponentCount(), 1);
            EXPECT_EQ(program->getComponent(0)->getName().length(), 31);
            EXPECT_EQ(program->getComponent(0)->getUniformCount(), 1);
        }
    }
    // Paired with the getInstance call above, which set the search location.
    TXFileManager::shutdown();
}

} // namespace
