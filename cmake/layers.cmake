# Most of what a small file costs is its headers, so the .cpp files of a folder are compiled together, up to this many
# to a unit, and up to this much source: an edit recompiles its unit, and a large file is enough work on its own. That
# keeps a cold build short and an edit cheap; the price is that file-local names are unique per folder.
set(TIDEWELL_FILES_PER_UNIT 6)
set(TIDEWELL_BYTES_PER_UNIT 10000)

# Sets `result` to the generated units that hold `sources`, which are paths from the project's root.
function(tidewell_units result sources)
  set(units "")
  foreach(source IN LISTS sources)
    cmake_path(GET source PARENT_PATH folder)
    file(SIZE ${PROJECT_SOURCE_DIR}/${source} size)
    if(NOT DEFINED "number_${folder}")
      set("number_${folder}" 0)
      set("count_${folder}" 0)
      set("bytes_${folder}" 0)
    endif()
    math(EXPR bytes "${bytes_${folder}} + ${size}")
    if(count_${folder} EQUAL TIDEWELL_FILES_PER_UNIT OR (count_${folder} GREATER 0 AND bytes GREATER TIDEWELL_BYTES_PER_UNIT))
      math(EXPR "number_${folder}" "${number_${folder}} + 1")
      set("count_${folder}" 0)
      set(bytes ${size})
    endif()
    math(EXPR "count_${folder}" "${count_${folder}} + 1")
    set("bytes_${folder}" ${bytes})
    set(unit "units/${folder}.${number_${folder}}.cpp")
    list(APPEND units ${unit})
    string(APPEND "text_${unit}" "#include \"${source}\"\n")
  endforeach()
  list(REMOVE_DUPLICATES units)
  foreach(unit IN LISTS units)
    file(CONFIGURE OUTPUT ${unit} CONTENT "${text_${unit}}" @ONLY)
  endforeach()
  list(TRANSFORM units PREPEND "${CMAKE_BINARY_DIR}/")
  set(${result} ${units} PARENT_SCOPE)
endfunction()

# tidewell_layer(NAME FOLDER [WITHOUT subfolder] [USES layers...] [LIBRARIES libraries...]) makes an object library of every .cpp below
# the folder but main.cpp. A static library would drop the types that only register themselves.
function(tidewell_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "WITHOUT" "USES;LIBRARIES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$|^${arg_WITHOUT}/")
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_USES} ${arg_LIBRARIES})
    return()
  endif()
  tidewell_units(units "${sources}")
  add_library(${name} OBJECT ${units})
  target_link_libraries(${name} PUBLIC ${arg_USES} ${arg_LIBRARIES})
  target_sources(${name} INTERFACE $<TARGET_OBJECTS:${name}>)
  add_dependencies(${name} check-layers)

  # Never built: it gives each source an entry of its own in compile_commands.json, for editors and clang-tidy.
  add_library(${name}-index OBJECT EXCLUDE_FROM_ALL ${sources})
  target_include_directories(${name}-index PRIVATE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${name}-index PRIVATE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
endfunction()

# tidewell_program(NAME FOLDER layers...) makes build/bin/NAME from FOLDER/main.cpp.
function(tidewell_program name folder)
  file(GLOB main CONFIGURE_DEPENDS ${folder}/main.cpp)
  if(main)
    add_executable(${name} ${main})
    target_link_libraries(${name} PRIVATE ${ARGN})
  endif()
endfunction()

add_custom_target(check-layers COMMAND ${PROJECT_SOURCE_DIR}/cmake/check_layers.sh ${PROJECT_SOURCE_DIR})

# tidewell_precompile(LAYER headers...) parses the headers that most of a layer's units include once, ahead of them:
# a build tool only, each source still includes what it uses. Our own headers are named from the project's root, as the
# sources name them, so that the generated header is the same in every checkout.
function(tidewell_precompile layer)
  set(headers ${ARGN})
  list(TRANSFORM headers REPLACE "^([^<].*)$" "\"\\1\"")
  target_precompile_headers(${layer} PRIVATE ${headers})
endfunction()
