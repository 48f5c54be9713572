/*
 * Evaluates beta and Student-t densities and cumulative probabilities. Gamma terms are combined as
 * logarithms, since the gamma function itself soon overflows. betacdf scales the continued
 * fraction that incompleteBetaContinuedFraction defines and evaluateContinuedFraction computes,
 * and tdistcdf reduces to betacdf by a change of variable.
 */
#include "core/fancy_math.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// std::lgamma writes the sign to a global variable.
double logGamma(double x) {
  int sign;
  return lgamma_r(x, &sign);
}

bool isInBetaDomain(double x, double a, double b) {
  return x >= 0.0 && x <= 1.0 && a > 0.0 && b > 0.0;
}

// The recurrences divide by these values, so an exact zero becomes a tiny number instead.
double awayFromZero(double x) {
  return x == 0.0 ? 1e-300 : x;
}

}  // namespace

namespace FancyMath {

// The modified Lentz method.
double evaluateContinuedFraction(const TermFunction& numer, const TermFunction& denom, double tolerance, int maxTerms) {
  double value = awayFromZero(denom(0));
  double c = value;
  double d = 0.0;
  for (int i = 1; i < maxTerms; i++) {
    const double a = numer(i);
    const double b = denom(i);
    d = 1.0 / awayFromZero(a * d + b);
    c = awayFromZero(a / c + b);
    const double change = d * c;
    value *= change;
    // The change is the ratio of two successive approximations, so 1 means the value has settled.
    // If maxTerms runs out first, the last approximation is returned without a signal.
    if (std::abs(change - 1.0) <= tolerance) break;
  }
  return value;
}

double beta(double a, double b) {
  return std::exp(logbeta(a, b));
}

double logbeta(double a, double b) {
  return logGamma(a) + logGamma(b) - logGamma(a + b);
}

double betapdf(double x, double a, double b) {
  if (!isInBetaDomain(x, a, b)) return NOT_A_NUMBER;
  // At an end whose shape is 1, the general formula would multiply -infinity by 0 and give NaN.
  // The density there is finite: a = 1 and b = 3 give 3 at x = 0.
  if (x == 0.0 || x == 1.0) {
    const double shape = x == 0.0 ? a : b;
    if (shape < 1.0) return std::numeric_limits<double>::infinity();
    return shape == 1.0 ? 1.0 / beta(a, b) : 0.0;
  }
  return std::exp(std::log(x) * (a - 1.0) - logbeta(a, b) + std::log(1.0 - x) * (b - 1.0));
}

double betacdf(double x, double a, double b) {
  if (!isInBetaDomain(x, a, b)) return NOT_A_NUMBER;
  if (x == 0.0) return 0.0;
  if (x == 1.0) return 1.0;
  const double front = std::exp(std::log(x) * a + std::log(1.0 - x) * b - logbeta(a, b));
  // The fraction converges quickly only below the distribution's bulk; above it, use the mirror image.
  if (x <= (a + 1.0) / (a + b + 2.0)) return front / a / incompleteBetaContinuedFraction(x, a, b);
  return 1.0 - front / b / incompleteBetaContinuedFraction(1.0 - x, b, a);
}

double incompleteBetaContinuedFraction(double x, double a, double b) {
  // Term 1 is -(a + b) * x / (a + 1), and term 2 is (b - 1) * x / ((a + 1) * (a + 2)).
  const auto numer = [=](int m) {
    const int k = m / 2;
    if (m % 2 == 0) return (b - k) * k * x / (a + 2 * k - 1.0) / (a + 2 * k);
    return (a + b + k) * -(a + k) * x / (a + 2 * k) / (a + 2 * k + 1.0);
  };
  const auto denom = [](int) { return 1.0; };
  return evaluateContinuedFraction(numer, denom, 1e-15, 100000);
}

double tdistpdf(double t, double n) {
  if (!(n > 0.0)) return NOT_A_NUMBER;
  return 1.0 / std::sqrt(n * std::numbers::pi) / std::exp(logGamma(n / 2.0) - logGamma((n + 1.0) / 2.0)) /
         std::pow(t * t / n + 1.0, (n + 1.0) / 2.0);
}

double tdistcdf(double t, double n) {
  if (!(n > 0.0)) return NOT_A_NUMBER;
  // The probability of lying further out than |t| on either side. At t = 0 it is 1, and the result
  // is 0.5.
  const double bothTails = betacdf(n / (t * t + n), n / 2.0, 0.5);
  return t >= 0.0 ? 1.0 - bothTails / 2.0 : bothTails / 2.0;
}

double normToTApprox(double z, double n) {
  // For example, z = 2 and n = 10 give about 2.28.
  return std::sqrt(n * std::exp(z * z * (n - 1.5) / ((n - 1.0) * (n - 1.0))) - n);
}

}  // namespace FancyMath
