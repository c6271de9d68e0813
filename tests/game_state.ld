/* Gathers the game's module-level state, every writable variable of the game library, in one
   section between two symbols, so that a test program can put it back as a new process has it
   (tests/game_state.cpp). Added to the default script of a test program that links the game. */
SECTIONS
{
  .zorvat_game_state : ALIGN(64)
  {
    zorvat_game_state_start = .;
    *libzorvat_game.a:*(.data .data.*)
    *libzorvat_game.a:*(.bss .bss.*)
    zorvat_game_state_end = .;
  }
}
INSERT AFTER .data;
