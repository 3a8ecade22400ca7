"""The generated sections of Config/DefaultGame.ini: the startup level and game mode, and the player
character's mesh and clips. Every other section of the file is kept as it stands."""

from .levels import START_LEVEL
from .people import player_asset

CONFIG_FILE = "Config/DefaultGame.ini"
SECTIONS = {
    "/Script/EngineSettings.GameMapsSettings": (
        ("GameDefaultMap", f"/Game/Maps/{START_LEVEL}"),
        ("GlobalDefaultGameMode", "/Script/VellicorHD.YorlGameMode"),
    ),
    # The mesh faces +Y, hence the yaw; the character plays the "walk" sibling of the idle clip when
    # walking and the WalkAnimPath clip when running.
    "/Script/VellicorHD.YorlCharacter": (
        ("MeshPath", player_asset("mesh")), ("IdleAnimPath", player_asset("idle")),
        ("WalkAnimPath", player_asset("run")), ("MeshYaw", "-90"), ("MeshScale", "1"),
    ),
}


def _split_sections(text):
    """(header or None for the lines before the first section, lines) in file order."""
    sections = [(None, [])]
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            sections.append((stripped[1:-1], []))
        else:
            sections[-1][1].append(line)
    return sections


def _section_lines(name):
    return [f"{key}={value}" for key, value in SECTIONS[name]] + [""]


def config_text(current):
    """The file with the generated sections rewritten in place, or appended when missing."""
    sections = _split_sections(current)
    present = {header for header, _ in sections}
    out = []
    for header, lines in sections:
        if header is not None:
            out.append(f"[{header}]")
        out += _section_lines(header) if header in SECTIONS else lines
    for name in SECTIONS:
        if name not in present:
            if out and out[-1] != "":
                out.append("")
            out += [f"[{name}]"] + _section_lines(name)
    while out and out[-1] == "":
        out.pop()
    return "\n".join(out) + "\n"
