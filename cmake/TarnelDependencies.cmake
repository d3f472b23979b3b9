# Debian 12 packages; see scripts/debian-packages.txt.
# Boost 1.81 (libboost1.81-dev): 1.74's uBLAS does not compile as C++20.
find_package(Boost 1.81 REQUIRED CONFIG)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(pugixml REQUIRED)
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LAPACKE REQUIRED IMPORTED_TARGET lapacke)
# shapelib (libshp-dev) reads the coastline shapefiles.
pkg_check_modules(SHAPELIB REQUIRED IMPORTED_TARGET shapelib)
# libqpdf (libqpdf-dev) checks the converter's PDF and lays the header and
# footer over every page of the PDF report.
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
# giflib (libgif-dev) writes the map as GIF, which Qt does not encode.
find_package(GIF REQUIRED)
# libdeflate (libdeflate-dev) gives the report's chart images their PNG
# checksums (CRC-32 and Adler-32) at the speed of their own deflater.
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
# Qt 6 Widgets for the program's windows (qt6-base-dev); the core never uses it.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets PrintSupport Svg Test)
include(GoogleTest)
