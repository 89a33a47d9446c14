# Runs one test binary whole, as a developer runs `build/NAME_test`: every case in one
# process, shuffled, from FOLDER, with none of the XDG folders set and $HOME a fresh
# folder of its own. Fails when the binary fails, or when it left anything in that home:
# a case that needs the player's folders makes its own.
#   cmake -DBINARY=path/to/NAME_test -DFOLDER=build/whole-binary -P run_whole_binary.cmake
get_filename_component(name "${BINARY}" NAME)
set(home "${FOLDER}/home-${name}")
file(REMOVE_RECURSE "${home}")
file(MAKE_DIRECTORY "${home}")
set(ENV{HOME} "${home}")
foreach(var XDG_STATE_HOME XDG_DATA_HOME XDG_CONFIG_HOME)
  unset(ENV{${var}})
endforeach()
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
# One fixed order by default, so that a run can be repeated; QUILTORA_SHUFFLE_SEED picks
# another (0: a new one each run, as GoogleTest chooses).
set(seed 1)
if(DEFINED ENV{QUILTORA_SHUFFLE_SEED})
  set(seed "$ENV{QUILTORA_SHUFFLE_SEED}")
endif()
execute_process(COMMAND "${BINARY}" --gtest_shuffle --gtest_random_seed=${seed}
  WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${home}" "${home}/*")
file(REMOVE_RECURSE "${home}")
if(NOT result EQUAL 0)
  message("${out}")
  message(FATAL_ERROR "${name} failed run whole and shuffled (${result}); its output is above")
endif()
if(left)
  list(JOIN left "\n  " left)
  message(FATAL_ERROR "${name} wrote into the home folder:\n  ${left}")
endif()
