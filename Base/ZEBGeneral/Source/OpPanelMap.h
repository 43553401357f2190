#pragma once

#include <cstdint>

// Which operator panels and decoders a node has and which modules make them up. The panel
// builders fill the maps from the I/O table once it exists; until then every map is built
// empty, so that a node without panels starts and every lookup answers "not in the map".
class IOpPanelMap {
public:
    virtual ~IOpPanelMap() = default;
    // Builds the maps; once per map (a second call is an assertion and changes nothing).
    virtual void init() = 0;
    virtual bool isInitialised() const = 0;
    // 0 (T1), 1 (T2), 2 (T3); -1 for the stand-in of a node that made none.
    virtual std::int32_t panelType() const = 0;
    // The panel's type, -1 when the panel is not in the map.
    virtual std::int32_t panelTypeOf(std::int32_t panelNumber) const = 0;
};

class OpPanelMap : public IOpPanelMap {
public:
    void init() override;
    bool isInitialised() const override { return m_initialised; }
    std::int32_t panelTypeOf(std::int32_t panelNumber) const override;

protected:
    // Fills the maps: called once by init.
    virtual void buildMap() {}

private:
    bool m_initialised = false;
};

class OpPanelMapT1 : public OpPanelMap {
public:
    std::int32_t panelType() const override { return 0; }
};

class OpPanelMapT2 : public OpPanelMap {
public:
    std::int32_t panelType() const override { return 1; }
};

class OpPanelMapT3 : public OpPanelMap {
public:
    std::int32_t panelType() const override { return 2; }
};

// Installed when a node initialises its panel map without having made one.
class OpPanelMapDummy : public OpPanelMap {
public:
    std::int32_t panelType() const override { return -1; }
};

// The node's map: made on the main thread during start-up, read without a lock afterwards.
// A second installation replaces the first (the caller asks installedOpPanelMap first).
void installOpPanelMap(IOpPanelMap* map);
IOpPanelMap* installedOpPanelMap();
// The map of a panel type (0 T1, 1 T2, 2 T3), installed; any other type is an assertion
// carrying the type, and none is made.
IOpPanelMap* createOpPanelMap(std::int32_t panelType);
// Initialises the installed map; without one a dummy map is installed first, asserted.
void initialiseOpPanelMap();
// Test support: forgets the installed map (not deleted: the start-up never deletes it).
void resetOpPanelMapForTest();
