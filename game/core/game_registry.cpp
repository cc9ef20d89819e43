// Registers the game's component types with the engine (filled as the game grows).
namespace game_registry_anchor {}
