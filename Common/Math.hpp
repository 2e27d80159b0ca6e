// The math module: records, vectors and planes, matrices, quaternions, colours,
// the view frustum and the shared random generator.
#pragma once

#include "Common/Frustum.hpp"
#include "Common/MathColor.hpp"
#include "Common/MathMatrix.hpp"
#include "Common/MathQuaternion.hpp"
#include "Common/MathTypes.hpp"
#include "Common/MathVector.hpp"
#include "Common/Random.hpp"
