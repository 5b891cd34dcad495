# Every library the engine may use, gathered behind one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(SDL2 REQUIRED CONFIG)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
find_package(CURL REQUIRED)
find_package(glm REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(OpenAL REQUIRED)

add_library(tinker_deps INTERFACE)
target_link_libraries(tinker_deps INTERFACE
  PkgConfig::BULLET SDL2::SDL2 OpenGL::OpenGL OpenGL::EGL PkgConfig::STB PkgConfig::ENET
  PkgConfig::HTTPLIB PkgConfig::LIBZIP PkgConfig::LIBPNG PkgConfig::TURBOJPEG PkgConfig::UTF8PROC PkgConfig::LIBSECRET CURL::libcurl glm::glm nlohmann_json::nlohmann_json
  SQLite::SQLite3 OpenSSL::Crypto ${OPENAL_LIBRARY} Threads::Threads dl)
target_include_directories(tinker_deps INTERFACE ${OPENAL_INCLUDE_DIR})
