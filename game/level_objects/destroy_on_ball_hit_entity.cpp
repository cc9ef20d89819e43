#include "game/level_objects/destroy_on_ball_hit_entity.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"

void DestroyOnBallHitEntity::OnContactBegin(const platform::Contact& contact) {
    if (contact.otherCollider && contact.otherCollider->CompareTag("Ball")) GetGameObject().SetActive(false);
}
