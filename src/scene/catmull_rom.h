// Cubic Catmull-Rom interpolation between p1 (t = 0) and p2 (t = 1), shaped by p0 and p3. Camera
// splines, object path runs and key curves all go through this one function so that they trace
// exactly the same curves.
#pragma once

double catmullRom(double p0, double p1, double p2, double p3, double t);
