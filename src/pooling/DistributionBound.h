#pragma once

// The finite end of a fitted distribution's range, as the single-site and
// pooled fitting views and the reports show it ("Bound"). Parameters follow
// the library's conventions (location, scale, shape; shape k > 0 bounds the
// distribution above; Pearson type III: mean, standard deviation, skewness).
//
//   GL, GEV, LN3, KAP3, GL NFY (0, 2, 3, 6, 7):
//       location + scale / shape, for shape != 0 (above for k > 0, below
//       for k < 0); unbounded for shape 0
//   GP (5): location + scale / shape for shape > 0 (the upper end); the
//       location, its lower end, for shape <= 0
//   P3 (4): mean - 2 standard deviation / skewness, for skewness != 0 (below
//       for positive skewness, above for negative); unbounded (normal) for 0
//   G (1) and every other code: no bound
//
// Returns false, with bound 0, when there is no bound or it is not a finite
// number.

struct ParameterSet;

bool GetDistributionBound(int code, double location, double scale, double shape, double& bound);

// The same for a fitted parameter set: false, with bound 0, for a set whose
// status is not fitted.
bool GetDistributionBound(int code, const ParameterSet& parameters, double& bound);
