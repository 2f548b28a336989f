#include "game/frontend/frontendPrototypes.h"

#include "framework/app/enPrototypeMakers.h"

#include <gtest/gtest.h>

TEST(frontendPrototypesTest, TheRootIsMadeByNameAndUnbuiltScreensAreNot)
{
    enPrototypeMakers& makers = enPrototypeMakers::instance();
    makers.reset();
    installFrontendPrototypes();
    const std::unique_ptr<enAI> root = makers.makeBehaviour(enPrototypeName{"gaFrontendAI", enLibrary::frontend});
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getClassName().getText(), "gaFrontendAI");
    EXPECT_EQ(makers.makeBehaviour(enPrototypeName{"gaFEScreenMainMenuAI", enLibrary::frontend}), nullptr);
    makers.reset();
}
