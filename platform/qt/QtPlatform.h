#pragma once

// The Qt side of the platform layer: one widget per window, drawing, dialogs
// from templates and controls. Nothing outside platform/qt includes Qt.
