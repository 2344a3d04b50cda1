// The FluidSynth functions the program calls, each forwarding to the library's own, opened on
// first use (lazylibrary.h). A function used anywhere in the program must be listed here: the
// program is not linked against FluidSynth, so a missing one shows as an undefined symbol at link
// time. (The tests link the real library for their own checks; then its functions and these
// forward to the same code.)
#include "engine/platform/forwardedentry.h"

#include <fluidsynth.h>

extern "C" {

// One line each, as the library declares it.
// clang-format off
ZL_FORWARD(libfluidsynth, fluid_settings_t*, new_fluid_settings, (), ())
ZL_FORWARD(libfluidsynth, void, delete_fluid_settings, (fluid_settings_t* settings), (settings))
ZL_FORWARD(libfluidsynth, int, fluid_settings_setint, (fluid_settings_t* settings, const char* name, int val), (settings, name, val))
ZL_FORWARD(libfluidsynth, int, fluid_settings_setnum, (fluid_settings_t* settings, const char* name, double val), (settings, name, val))
ZL_FORWARD(libfluidsynth, int, fluid_settings_setstr, (fluid_settings_t* settings, const char* name, const char* str), (settings, name, str))
ZL_FORWARD(libfluidsynth, fluid_synth_t*, new_fluid_synth, (fluid_settings_t* settings), (settings))
ZL_FORWARD(libfluidsynth, void, delete_fluid_synth, (fluid_synth_t* synth), (synth))
ZL_FORWARD(libfluidsynth, fluid_audio_driver_t*, new_fluid_audio_driver, (fluid_settings_t* settings, fluid_synth_t* synth), (settings, synth))
ZL_FORWARD(libfluidsynth, fluid_audio_driver_t*, new_fluid_audio_driver2, (fluid_settings_t* settings, fluid_audio_func_t func, void* data), (settings, func, data))
ZL_FORWARD(libfluidsynth, void, delete_fluid_audio_driver, (fluid_audio_driver_t* driver), (driver))
ZL_FORWARD(libfluidsynth, int, fluid_preset_get_banknum, (fluid_preset_t* preset), (preset))
ZL_FORWARD(libfluidsynth, const char*, fluid_preset_get_name, (fluid_preset_t* preset), (preset))
ZL_FORWARD(libfluidsynth, int, fluid_preset_get_num, (fluid_preset_t* preset), (preset))
ZL_FORWARD(libfluidsynth, fluid_preset_t*, fluid_sfont_iteration_next, (fluid_sfont_t* sfont), (sfont))
ZL_FORWARD(libfluidsynth, void, fluid_sfont_iteration_start, (fluid_sfont_t* sfont), (sfont))
ZL_FORWARD(libfluidsynth, int, fluid_synth_all_sounds_off, (fluid_synth_t* synth, int chan), (synth, chan))
ZL_FORWARD(libfluidsynth, fluid_sfont_t*, fluid_synth_get_sfont_by_id, (fluid_synth_t* synth, int id), (synth, id))
ZL_FORWARD(libfluidsynth, void, fluid_synth_get_voicelist, (fluid_synth_t* synth, fluid_voice_t* buf[], int bufsize, int ID), (synth, buf, bufsize, ID))
ZL_FORWARD(libfluidsynth, int, fluid_synth_noteon, (fluid_synth_t* synth, int chan, int key, int vel), (synth, chan, key, vel))
ZL_FORWARD(libfluidsynth, int, fluid_synth_program_select, (fluid_synth_t* synth, int chan, int sfont_id, int bank_num, int preset_num), (synth, chan, sfont_id, bank_num, preset_num))
ZL_FORWARD(libfluidsynth, int, fluid_synth_sfload, (fluid_synth_t* synth, const char* filename, int reset_presets), (synth, filename, reset_presets))
ZL_FORWARD(libfluidsynth, int, fluid_synth_sfunload, (fluid_synth_t* synth, int id, int reset_presets), (synth, id, reset_presets))
ZL_FORWARD(libfluidsynth, int, fluid_synth_unset_program, (fluid_synth_t* synth, int chan), (synth, chan))
ZL_FORWARD(libfluidsynth, int, fluid_synth_write_float, (fluid_synth_t* synth, int len, void* lout, int loff, int lincr, void* rout, int roff, int rincr), (synth, len, lout, loff, lincr, rout, roff, rincr))
ZL_FORWARD(libfluidsynth, int, fluid_voice_get_channel, (const fluid_voice_t* voice), (voice))
ZL_FORWARD(libfluidsynth, int, fluid_voice_get_key, (const fluid_voice_t* voice), (voice))
ZL_FORWARD(libfluidsynth, int, fluid_voice_get_velocity, (const fluid_voice_t* voice), (voice))
ZL_FORWARD(libfluidsynth, int, fluid_voice_is_on, (const fluid_voice_t* voice), (voice))
// clang-format on
}
