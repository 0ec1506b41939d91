/*
 * On Awake, points the shared static reference at this object.
 */
#include "scenery/env_settings.h"

void EnvSettings::Awake() { instance = this; }
