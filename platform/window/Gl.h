#pragma once
// The GL entry points (GL 3.3 core through libepoxy). Only the window's own files include this.
#include <epoxy/gl.h>
