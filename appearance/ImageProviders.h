#pragma once

class QQmlEngine;

// Adds the planner's picture providers to an engine: "icon", "glow" and "pattern".
void installImageProviders(QQmlEngine &engine);
