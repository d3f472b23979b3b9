#pragma once

// Inverse of a small dense square matrix.

#include <boost/numeric/ublas/fwd.hpp>

// Inverts the square matrix input into output by LU factorisation with
// partial pivoting, then solving against the identity with the factors.
// False, with output untouched, when input is not square, holds a value that
// is not finite, or the factorisation meets a zero pivot (a singular matrix).
bool InvertMatrix(const boost::numeric::ublas::matrix<double>& input, boost::numeric::ublas::matrix<double>& output);
