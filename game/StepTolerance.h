// StepTolerance: how near its end a time counted in simulation steps has reached it.
#pragma once

// Flights, waits and waves run in steps of 0.01 s, which add up to a hair above or below whole times; a
// time within this of its end has reached it, so that they end on the exact step.
constexpr float kStepTolerance = 1e-4f;
