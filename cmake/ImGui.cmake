# Dear ImGui as Debian ships it: a library, with the backends as sources among its documentation.
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui stb freetype2)
find_path(IMGUI_BACKENDS imgui_impl_sdlrenderer.cpp PATHS /usr/share/doc/libimgui-dev/examples/backends REQUIRED)
find_path(IMGUI_BACKEND_HEADERS imgui_impl_sdlrenderer.h PATHS ${IMGUI_INCLUDE_DIRS} PATH_SUFFIXES backends REQUIRED)
find_path(DEJAVU_FONTS DejaVuSans.ttf PATHS /usr/share/fonts PATH_SUFFIXES truetype/dejavu dejavu TTF REQUIRED)

add_library(imgui INTERFACE)
target_link_libraries(imgui INTERFACE PkgConfig::IMGUI)
target_compile_definitions(imgui INTERFACE KORVO_FONT_FOLDER="${DEJAVU_FONTS}")

add_library(imgui_sdl STATIC ${IMGUI_BACKENDS}/imgui_impl_sdl.cpp ${IMGUI_BACKENDS}/imgui_impl_sdlrenderer.cpp)
target_include_directories(imgui_sdl SYSTEM PUBLIC ${IMGUI_BACKEND_HEADERS})
target_link_libraries(imgui_sdl PUBLIC imgui PkgConfig::SDL)
target_compile_options(imgui_sdl PRIVATE -w)
