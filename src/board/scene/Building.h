#pragma once
// One house or hotel slot on a property square: the empty-slot marker, the
// building at rest, and its build and destroy animations with their particle
// effects. The board owns rows of them and decides their states.

#include <cstdint>

namespace tarnex {
class TX3DFile;
class TXAnimationController;
class TXGraphObject;
} // namespace tarnex

class Building {
public:
    static constexpr unsigned kBuildEffectId = 0x8669227fu;
    static constexpr unsigned kDestroyEffectId = 0xc6b57ae4u;
    static constexpr unsigned kBuiltEffectId = 0xb6fcde74u;
    enum Clip : unsigned { kClipBuild = 0, kClipDestroy = 1 };

    Building() = default;
    ~Building();
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    // Builds the slot marker (when `slotModel` is given), the building at rest
    // and the animated building; `destroyModel` only lends its clip. The root
    // goes under `parent`, the marker's root under parent's own parent.
    void addBuildingToScene(tarnex::TXGraphObject* parent, tarnex::TX3DFile* slotModel,
        tarnex::TX3DFile* staticModel, tarnex::TX3DFile* buildModel,
        tarnex::TX3DFile* destroyModel);
    // The building at rest; the animated one hidden.
    void showStatic();
    void showSlot(bool show);
    // Plays kClipBuild or kClipDestroy on the animated building.
    void playAnimation(unsigned clip);
    static void animCompleteCallback(unsigned key, unsigned long building, unsigned long clip);
    void update(float dt);
    // Deletes the nodes and the animation; the building is empty again.
    void free();

    short getSquare() const { return m_sSquare; }
    void setSquare(short square) { m_sSquare = square; }
    uint8_t getState() const { return m_uState; }
    void setState(uint8_t state) { m_uState = state; }
    uint8_t getSlotIndex() const { return m_uSlotIndex; }
    void setSlotIndex(uint8_t index) { m_uSlotIndex = index; }
    bool isHotel() const { return m_bHotel != 0; }
    void setHotel(bool hotel) { m_bHotel = hotel ? 1 : 0; }
    bool isAnimating() const { return m_bAnimating != 0; }

    tarnex::TXGraphObject* getRoot() const { return m_pRoot; }
    tarnex::TXGraphObject* getStaticNode() const { return m_pStatic; }
    tarnex::TXGraphObject* getAnimatedGroup() const { return m_pAnimatedGroup; }
    tarnex::TXGraphObject* getSlotRoot() const { return m_pSlotRoot; }
    tarnex::TXGraphObject* getSlotNode() const { return m_pSlot; }
    tarnex::TXAnimationController* getAnimationController() const { return m_pAnimController; }

private:
    void findModelNodes();
    void placeSlotMarker();
    void startEffect(unsigned id) const;

    tarnex::TXGraphObject* m_pRoot = nullptr;
    tarnex::TXGraphObject* m_pStatic = nullptr;
    tarnex::TXGraphObject* m_pAnimatedGroup = nullptr;
    tarnex::TXAnimationController* m_pAnimController = nullptr;
    tarnex::TXGraphObject* m_pSlotRoot = nullptr;
    tarnex::TXGraphObject* m_pSlot = nullptr;
    short m_sSquare = -1;
    uint8_t m_uState = 0;
    uint8_t m_uSlotIndex = 0;
    uint8_t m_bHotel = 0;
    uint8_t m_bAnimating = 0;
};
