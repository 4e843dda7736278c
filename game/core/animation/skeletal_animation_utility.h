#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

class AnimationState;
class AnimatorSkeleton;
class SceneObject;
class SkeletonData;
class SkeletonPlayer;

// Makes the world skeletons below `target` show the skins and, from their beginnings, the animations of those below
// `source`, pair by pair. Nothing is copied when their numbers differ.
void CopySkeletonSettings(const Ref<SceneObject>& source, const Ref<SceneObject>& target, bool copySkin = true,
                          bool copyAnimation = true);

// In seconds. A player is a SkeletonAnimation or a SkeletonGraphic.
std::optional<float> TryGetAnimationDuration(const Ref<SkeletonData>& data, std::string_view animationName);
std::optional<float> TryGetAnimationDuration(const Ref<SkeletonPlayer>& player, std::string_view animationName);
float GetAnimationDuration(const Ref<SkeletonPlayer>& player, std::string_view animationName);

// Without a skeleton, the alpha is 0 and stays so.
float GetAlpha(const Ref<AnimatorSkeleton>& renderer);
void SetAlpha(const Ref<AnimatorSkeleton>& renderer, float alpha);

// Clears all tracks and plays the names in a row. Blank names are skipped; a blank last one means that nothing loops.
void PlayAnimations(const Ref<AnimationState>& state, bool loopLastAnimation,
                    const std::vector<std::string>& animationNames, float timeScale = 1);

// Cycles through the names until somebody else starts an animation on the state.
void PlayLoopedSequence(const Ref<AnimationState>& state, std::vector<std::string> animationNames);

}  // namespace Tidewell
