# Debian's hardening for the builds that are shipped: the flags that
# `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives on Debian 12, written
# here so that building needs no dpkg-dev and every optimised build (./run, the package,
# the benchmarks) is the program users get. Checked buffer functions, stack protection
# and format checks, a position-independent program, and relocations read-only and bound
# at start. Builds with the sanitizers or without optimisation (which the buffer checks
# need) are left as they are.
option(CDARCHIV_HARDENING "Build optimised programs with Debian's hardening flags" ON)

if(CDARCHIV_HARDENING AND NOT CDARCHIV_SANITIZE AND NOT CDARCHIV_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  add_compile_options(-D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
