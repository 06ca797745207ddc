#pragma once
// A set of shader components, kept sorted (vertex stage first, then by sort
// identifier), that compiles into one GL program.

#include "engine/txrender/TXShaderComponent.h"
#include "engine/txutility/TXRefObject.h"

#include <cstdint>

namespace tarnex {

class TXShaderProgram : public TXRefObject {
public:
    static constexpr int kMaxComponents = 32;

    // Programs without the persistent flag are dropped by
    // TXShaderManager::purgeCustomPrograms.
    explicit TXShaderProgram(unsigned char persistent);
    ~TXShaderProgram() override;
    TXShaderProgram(const TXShaderProgram&) = delete;
    TXShaderProgram& operator=(const TXShaderProgram&) = delete;

    virtual unsigned getProgram() const = 0;
    virtual TXShaderUniform* getUniform(unsigned int identifier) = 0;
    virtual TXShaderUniform* getUniformByName(const TXString& name) = 0;
    // 1 when the program is linked and ready, else 0.
    virtual int compile() = 0;
    virtual void activate() = 0;
    // Uploads the marked uniforms, or every one with `force`.
    virtual void applyUniforms(unsigned char force) = 0;
    virtual int validate() = 0;

    // Appends a component (taking a reference) and sorts; the program must be
    // compiled again. A full program refuses the component.
    void addComponent(TXShaderComponent* component);
    TXShaderComponent* getComponentById(unsigned int id) const;
    int getComponentCount() const { return m_iComponentCount; }
    TXShaderComponent* getComponent(int i) const { return m_apComponents[i]; }
    bool isCompiled() const { return m_bCompiled != 0; }
    bool isPersistent() const { return m_bPersistent != 0; }
    // Users may keep their own number in the high 32 bits; the cache sorts by it.
    int64_t getIdentifier() const { return m_iIdentifier; }
    void setIdentifierHigh(uint32_t high)
    {
        m_iIdentifier = static_cast<int64_t>(
            (static_cast<uint64_t>(high) << 32) | static_cast<uint32_t>(m_iIdentifier));
    }

    static int32_t s_lastId;

protected:
    static int sortComponentsCB(void* context, int i, int j);
    static void sortComponentsSwap(void* context, int i, int j);

    int64_t m_iIdentifier;
    uint8_t m_bCompiled = 0;
    uint8_t m_bPersistent;
    int32_t m_iComponentCount = 0;
    TXShaderComponent* m_apComponents[kMaxComponents] = {};
};

} // namespace tarnex
