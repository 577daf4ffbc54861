/*
 * Asks the scene for a delayed removal once the object goes unseen.
 */
#include "world/ObjectDestroyer.h"

#include "engine/scene/Scene.h"

void ObjectDestroyer::OnBecameInvisible() {
    scene().Remove(gameObject(), kDelay);
}
