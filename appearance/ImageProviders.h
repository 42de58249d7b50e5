#pragma once

class QQmlEngine;

// Adds the planner's picture providers to an engine: "icon", "glow", "pattern",
// "backdrop" and "shadow".
void installImageProviders(QQmlEngine &engine);
