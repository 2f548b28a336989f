/*
 * Puts a single Entities node, with value 0, under the root.
 */
#include "editor/tools/wsEditToolGame.h"

#include "editor/tools/wsEditToolEntities.h"

void wsEditToolGame::fillChildren()
{
    addChild(wsEditToolEntities::kClassName, 0);
}
