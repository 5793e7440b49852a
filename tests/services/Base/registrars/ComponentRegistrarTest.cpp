#include "services/Base/TesselBase.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselComponent.h"

#include <gtest/gtest.h>

using namespace Vask;

namespace
{

TEST(ComponentRegistrarTest, StaticRegistrarsListTheirComponentsInOrder)
{
    // The registrars ran while the program loaded, but the core's start writes in its folders:
    // they leave making it to the program, and the core made then takes their components.
    EXPECT_FALSE(TesselBaseCore::exists()) << "a static registrar made the core";
    TesselBaseCore* core = TesselBaseCore::getInstance();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->configuration(), 2);
    TesselBase::setupTessel();
    std::vector<TesselComponent*> list = TesselBase::getComponentList("test.registrar.");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->getComponentId(), "test.registrar.3");
    EXPECT_EQ(list[1]->getComponentId(), "test.registrar.1");
    EXPECT_EQ(list[2]->getComponentId(), "test.registrar.2");
    EXPECT_EQ(TesselBase::getComponent("test.registrar.x"), nullptr);
    EXPECT_EQ(TesselBase::getComponentList("").size(), 11u);
}

} // namespace
