// The library's numerical self-checks of the factors (on in builds without
// NDEBUG) would refuse ill-conditioned matrices that release builds invert:
// the result must not depend on the build type.
#ifndef BOOST_UBLAS_TYPE_CHECK
#define BOOST_UBLAS_TYPE_CHECK 0
#endif

#include "series/InvertMatrix.h"

#include <boost/numeric/ublas/lu.hpp>
#include <boost/numeric/ublas/matrix.hpp>

#include <cmath>
#include <exception>
#include <new>

namespace ublas = boost::numeric::ublas;

bool InvertMatrix(const ublas::matrix<double>& input, ublas::matrix<double>& output)
{
    const std::size_t n = input.size1();
    if (input.size2() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (!std::isfinite(input(i, j)))
                return false;

    try
    {
        ublas::matrix<double> factors(input);
        ublas::permutation_matrix<std::size_t> pivots(n);
        if (ublas::lu_factorize(factors, pivots) != 0)
            return false;
        ublas::matrix<double> inverse = ublas::identity_matrix<double>(n);
        ublas::lu_substitute(factors, pivots, inverse);
        output = inverse;
        return true;
    }
    catch (const std::bad_alloc&)
    {
        throw;  // no failure of the matrix: whoever asked fails
    }
    catch (const std::exception&)
    {
        // Index and size checks of builds without NDEBUG.
        return false;
    }
}
