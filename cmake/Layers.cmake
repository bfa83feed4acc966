# The layer graph, declared once.
#
# Each cw_layer() below is one layer: its target, its folder under src/, a line on what it is,
# and the layers it stands on. From this one list come
#   - the targets, each with an include root of its own that holds only its folder and, through
#     its dependencies, the folders it stands on;
#   - the header sets, which the build compiles one header at a time in the header's own layer
#     (a header that reaches above its layer does not compile, even when only game files
#     include it);
#   - the table that the include check reads (build/<preset>/layers.txt), run as part of the
#     build;
#   - the table in docs/engine.md (`cmake --build --preset <p> --target layer-docs` writes it;
#     the test IncludesFollowTheLayers fails while the two differ).

set(CW_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)
set(CW_LAYER_TABLE ${CMAKE_BINARY_DIR}/layers.txt)

# The header prefixes of the third-party backends. Only the engine's own .cpp files may include
# them (and the engine's tests and the fuzz harnesses, which act out the world around it).
set(CW_BACKEND_HEADERS SDL SDL2/ GLES GLES2/ GLES3/ EGL/ GL/ KHR/ AL/ al.h alc.h efx.h
  bullet/ btBullet Bullet LinearMath/ sqlite3 curl/ recastnavigation/ Recast Detour DebugUtils)
set(CW_BACKEND_SOURCES "src/platform/*.cpp" "tests/platform/*" "tests/support/*" "fuzz/*")

# Who may include a layer's private headers: the engine itself, its tests, and the benchmarks and
# fuzz harnesses of its internals. A private header may include the backends, as only the
# engine's own files ever include it.
set(CW_PRIVATE_HEADER_USERS "src/platform/*" "tests/platform/*" "bench/*" "fuzz/*")

set_property(GLOBAL PROPERTY CW_LAYERS "")
set_property(GLOBAL PROPERTY CW_PRIVATE_HEADERS "")

# cw_layer(NAME FOLDER "WHAT IT IS" [DEPS...] [PRIVATE_HEADERS H...]): a static library of
# src/FOLDER, included as "FOLDER/X.h". DEPS may name other layers and outside libraries; only
# layers count as edges. PRIVATE_HEADERS (paths below FOLDER) stay out of the include root that
# the layers above see: only the layer itself and those given its private root
# (cw_use_private_headers) can include them.
function(cw_layer name folder what)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "PRIVATE_HEADERS")
  set(deps ${arg_UNPARSED_ARGUMENTS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS src/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${sources})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS LIST_DIRECTORIES false
    RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/src/${folder} src/${folder}/*.h)
  foreach(private IN LISTS arg_PRIVATE_HEADERS)
    if(NOT private IN_LIST headers)
      message(FATAL_ERROR "cw_layer(${name}): private header ${folder}/${private} does not exist")
    endif()
  endforeach()
  set(public ${headers})
  if(arg_PRIVATE_HEADERS)
    list(REMOVE_ITEM public ${arg_PRIVATE_HEADERS})
  endif()
  set(root ${CW_INCLUDE_ROOTS}/${name})
  cw_include_root(${root}/${folder} ${CMAKE_CURRENT_SOURCE_DIR}/src/${folder} "${public}"
    "${arg_PRIVATE_HEADERS}")
  if(arg_PRIVATE_HEADERS)
    set(private_root ${CW_INCLUDE_ROOTS}/${name}_private)
    cw_include_root(${private_root}/${folder} ${CMAKE_CURRENT_SOURCE_DIR}/src/${folder} "" "")
    target_include_directories(${name} PRIVATE ${private_root})
    set_property(GLOBAL PROPERTY CW_PRIVATE_ROOT_${name} ${private_root})
    foreach(private IN LISTS arg_PRIVATE_HEADERS)
      set_property(GLOBAL APPEND PROPERTY CW_PRIVATE_HEADERS ${folder}/${private})
    endforeach()
  endif()
  target_include_directories(${name} PUBLIC ${root})
  target_compile_options(${name} PRIVATE ${CW_WARNINGS})
  target_link_libraries(${name} PUBLIC ${deps})
  # The public headers, named through the include root so that each compiles alone against
  # exactly what this layer shows the layers above (a public header that includes a private
  # one fails here).
  list(TRANSFORM public PREPEND ${root}/${folder}/)
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${root} FILES ${public})
  set_property(TARGET ${name} PROPERTY VERIFY_INTERFACE_HEADER_SETS ON)
  set_property(GLOBAL APPEND PROPERTY CW_LAYERS ${name})
  set_property(GLOBAL PROPERTY CW_LAYER_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY CW_LAYER_WHAT_${name} "${what}")
  set(edges "")
  foreach(dep IN LISTS deps)
    if(dep MATCHES "^cw_")
      list(APPEND edges ${dep})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY CW_LAYER_EDGES_${name} "${edges}")
endfunction()

# cw_include_root(AT SOURCE_FOLDER PUBLIC PRIVATE): AT shows SOURCE_FOLDER: as one link when
# nothing in it is private, else as a tree of links to the public headers alone.
function(cw_include_root at source public private)
  get_filename_component(parent ${at} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT private)
    if(NOT IS_SYMLINK ${at})
      file(REMOVE_RECURSE ${at})
      file(CREATE_LINK ${source} ${at} SYMBOLIC)
    endif()
    return()
  endif()
  if(IS_SYMLINK ${at})
    file(REMOVE ${at})
  endif()
  # Made afresh each time, so a header made private or removed leaves no link behind.
  file(REMOVE_RECURSE ${at})
  foreach(header IN LISTS public)
    get_filename_component(dir ${at}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${source}/${header} ${at}/${header} SYMBOLIC)
  endforeach()
endfunction()

# cw_use_private_headers(TARGET LAYER): the engine's own tests, and the benchmarks and fuzz
# harnesses of its internals, see the layer's private headers too.
function(cw_use_private_headers target layer)
  get_property(private_root GLOBAL PROPERTY CW_PRIVATE_ROOT_${layer})
  target_include_directories(${target} PRIVATE ${private_root})
endfunction()

# cw_layer_closure(OUT LAYER...): the layers given and every layer they stand on.
function(cw_layer_closure out)
  set(seen "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo layer)
    if(layer IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${layer})
    get_property(edges GLOBAL PROPERTY CW_LAYER_EDGES_${layer})
    list(APPEND todo ${edges})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# cw_layer_folders(OUT LAYER...): the folders that code standing on these layers may include.
function(cw_layer_folders out)
  cw_layer_closure(layers ${ARGN})
  set(folders "")
  foreach(layer IN LISTS layers)
    get_property(folder GLOBAL PROPERTY CW_LAYER_FOLDER_${layer})
    list(APPEND folders ${folder})
  endforeach()
  list(SORT folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# cw_write_layer_table(ROOM=LAYERS... pairs for the folders outside src/): writes layers.txt,
# one line a room: the folder, its target, what it may include, what it stands on, what it is.
function(cw_write_layer_table)
  set(text "# Written by cmake/Layers.cmake from the layer graph; read by scripts/check-includes.sh.\n")
  string(APPEND text "# room\ttarget\tmay include\tstands on\twhat it is\n")
  get_property(layers GLOBAL PROPERTY CW_LAYERS)
  foreach(layer IN LISTS layers)
    get_property(folder GLOBAL PROPERTY CW_LAYER_FOLDER_${layer})
    get_property(edges GLOBAL PROPERTY CW_LAYER_EDGES_${layer})
    get_property(what GLOBAL PROPERTY CW_LAYER_WHAT_${layer})
    cw_layer_folders(folders ${layer})
    list(JOIN folders " " folders)
    list(JOIN edges " " edges)
    string(APPEND text "src/${folder}\t${layer}\t${folders}\t${edges}\t${what}\n")
  endforeach()
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" pair "${pair}")
    list(POP_FRONT pair room)
    string(REPLACE "," ";" on "${pair}")
    cw_layer_folders(folders ${on})
    list(APPEND folders support)
    list(JOIN folders " " folders)
    list(JOIN on " " on)
    string(APPEND text "${room}\t-\t${folders}\t${on}\ttests and tools\n")
  endforeach()
  list(JOIN CW_BACKEND_HEADERS " " backends)
  list(JOIN CW_BACKEND_SOURCES " " backend_sources)
  string(APPEND text "backend-headers\t${backends}\n")
  string(APPEND text "backend-sources\t${backend_sources}\n")
  get_property(private GLOBAL PROPERTY CW_PRIVATE_HEADERS)
  list(JOIN private " " private)
  list(JOIN CW_PRIVATE_HEADER_USERS " " private_users)
  string(APPEND text "private-headers\t${private}\n")
  string(APPEND text "private-users\t${private_users}\n")
  file(WRITE ${CW_LAYER_TABLE}.new "${text}")
  file(COPY_FILE ${CW_LAYER_TABLE}.new ${CW_LAYER_TABLE} ONLY_IF_DIFFERENT)
endfunction()
