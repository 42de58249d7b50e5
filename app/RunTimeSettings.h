#pragma once

// The planner's settings for Qt's run time, put into the environment before the application
// object exists; a value the environment already holds wins. The benchmarks run the window with
// the same settings.
namespace RunTimeSettings {

void apply();

} // namespace RunTimeSettings
