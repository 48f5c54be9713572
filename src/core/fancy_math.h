#pragma once

#include <functional>

// The beta and Student-t distributions. Arguments outside a distribution's domain give NaN.
namespace FancyMath {

using TermFunction = std::function<double(int)>;

// denom(0) + numer(1) / (denom(1) + numer(2) / (denom(2) + ...)), until a term changes it by at most the tolerance.
double evaluateContinuedFraction(const TermFunction& numer, const TermFunction& denom, double tolerance, int maxTerms);

double beta(double a, double b);
double logbeta(double a, double b);
double betapdf(double x, double a, double b);
double betacdf(double x, double a, double b);
double incompleteBetaContinuedFraction(double x, double a, double b);

// With n degrees of freedom.
double tdistpdf(double t, double n);
double tdistcdf(double t, double n);
// The Student-t multiplier that gives the confidence of z normal standard deviations at a sample size n of at least 3.
double normToTApprox(double z, double n);

}  // namespace FancyMath
