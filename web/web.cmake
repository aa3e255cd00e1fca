# The game in a browser: the same layers, built with emcmake against the
# SDL2, Allegro 4.4 and libmikmod that scripts/web.sh builds into
# VK_WEB_DEPS, with the game's files (made on the host) in the page's data.
# In the shell, NAME_web.cpp takes the place of NAME.cpp: the forms of the
# timer, the presentation, the sound device, the console's prompt and the
# background work that need no thread, no X server and no child process.
set(VK_WEB_DEPS "" CACHE PATH "Where scripts/web.sh installed the web libraries")
set(VK_WEB_DATA "" CACHE PATH "The host build's game folder: the assets, levels and series")
set(VK_WEB_OUT ${CMAKE_BINARY_DIR} CACHE PATH "Where the page and its files go")
if(NOT VK_WEB_DEPS OR NOT VK_WEB_DATA)
  message(FATAL_ERROR "The web build is made by scripts/web.sh (VK_WEB_DEPS and VK_WEB_DATA)")
endif()

add_library(vk_web_libs INTERFACE)
target_include_directories(vk_web_libs INTERFACE ${VK_WEB_DEPS}/include ${VK_WEB_DEPS}/include/SDL2)
target_link_libraries(vk_web_libs INTERFACE ${VK_WEB_DEPS}/lib/libmikmod.a ${VK_WEB_DEPS}/lib/liballeg.a
                      ${VK_WEB_DEPS}/lib/libSDL2.a)

set(VK_INCLUDE_DIR ${CMAKE_BINARY_DIR}/include)
function(vk_web_layer layer lib)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
  file(GLOB web_forms CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*_web.cpp)
  foreach(form ${web_forms})
    string(REGEX REPLACE "_web\\.cpp$" ".cpp" native ${form})
    list(REMOVE_ITEM sources ${native})
  endforeach()
  add_library(${lib} STATIC ${sources})
  file(MAKE_DIRECTORY ${VK_INCLUDE_DIR}/${layer})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${layer} ${VK_INCLUDE_DIR}/${layer}/${layer} SYMBOLIC)
  target_include_directories(${lib} PUBLIC ${VK_INCLUDE_DIR}/${layer})
  target_link_libraries(${lib} PRIVATE ${ARGN})
endfunction()

vk_web_layer(shell vkshell)
target_link_libraries(vkshell PUBLIC vk_web_libs)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/shell/usage.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS VK_VERSION="${PROJECT_VERSION}")
vk_web_layer(level vklevel vkshell)
vk_web_layer(play vkplay vklevel vkshell)
vk_web_layer(game vksession vkplay vklevel vkshell)
vk_web_layer(editor vkeditor vksession vkplay vklevel vkshell)

# The page's data: the game folder and the shipped demos, at /game beside
# the program, so that a bare name finds them as in the game folder.
set(WEB_DATA_DIR ${CMAKE_BINARY_DIR}/data)
file(GLOB game_files ${VK_WEB_DATA}/*.pcx ${VK_WEB_DATA}/*.wav ${VK_WEB_DATA}/*.dat ${VK_WEB_DATA}/*.mod
     ${VK_WEB_DATA}/*.lev ${VK_WEB_DATA}/series.txt)
file(GLOB demo_files ${CMAKE_SOURCE_DIR}/tests/demos/*.dem)
file(REMOVE_RECURSE ${WEB_DATA_DIR})
file(COPY ${game_files} ${demo_files} DESTINATION ${WEB_DATA_DIR})

add_executable(vkgame app/main.cpp)
target_link_libraries(vkgame PRIVATE vkeditor vksession vkplay vklevel vkshell)
set(web_dir ${CMAKE_SOURCE_DIR}/web)
target_link_options(vkgame PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sMINIFY_HTML=0 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  # SDL's audio uses these from the JavaScript library (a file: make would take the $).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\"]"
  --preload-file ${WEB_DATA_DIR}@/game
  --shell-file ${web_dir}/page.html --pre-js ${web_dir}/page.js)
set_target_properties(vkgame PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${VK_WEB_OUT}
  LINK_DEPENDS "${web_dir}/page.html;${web_dir}/page.js")
