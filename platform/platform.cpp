// The platform layer's services arrive with the game core; this unit keeps the library non-empty.
namespace Platform {
int LayerVersion() { return 1; }
}  // namespace Platform
