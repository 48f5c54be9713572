#pragma once

// The self-checks of the numerical modules. Those of the random generator and the digests are Rand::runTests.

namespace BSearch {
void runTests();
}

namespace ComputeElos {
void runTests();
}

namespace FancyMath {
void runTests();
}
