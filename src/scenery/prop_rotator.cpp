/*
 * Adds the increment to the transform on each physics step, unscaled by time.
 */
#include "scenery/prop_rotator.h"

void PropRotator::FixedUpdate() { transform().Rotate(rotation, space); }
