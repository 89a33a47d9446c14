# Configures and builds the outside project in WORK_DIR with this project's compilers, then
# runs its program.
#   cmake -DQUILTORA_ROOT=... -DWORK_DIR=... -DCXX=... -DC=... -P run.cmake
cmake_minimum_required(VERSION 3.25)
foreach(step
    "${CMAKE_COMMAND};-S;${QUILTORA_ROOT}/tests/outside_project;-B;${WORK_DIR};-DQUILTORA_ROOT=${QUILTORA_ROOT};-DCMAKE_CXX_COMPILER=${CXX};-DCMAKE_C_COMPILER=${C};-DCMAKE_BUILD_TYPE=Debug"
    "${CMAKE_COMMAND};--build;${WORK_DIR};--parallel;4"
    "${WORK_DIR}/outside_user")
  execute_process(COMMAND ${step} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(JOIN step " " shown)
    message(FATAL_ERROR "failed (${rc}): ${shown}")
  endif()
endforeach()
