"""People: one body of boxes on a thirteen-bone skeleton, dressed per look, and their animation clips.

People face +Y (their left hand is at +X). A positive turn about X swings a hanging limb forward (+Y)
and tips the upper body back.
"""

from .materials import look
from .meshes import Model
from .skeletal import clip_glb, pulse, skinned_glb, wave

PEOPLE_PATH = "Content/Characters/People"
PLAYER_PATH = "Content/Characters/Player/SkeletalMeshes"
PLAYER_PREFIX = "hero_"

SKELETON = (
    ("root", None, (0, 0, 0)), ("pelvis", "root", (0, 0, 95)), ("spine", "pelvis", (0, 0, 108)),
    ("chest", "spine", (0, 0, 128)), ("head", "chest", (0, 0, 156)),
    ("upperarm_l", "chest", (22, 0, 150)), ("lowerarm_l", "upperarm_l", (22, 0, 122)),
    ("upperarm_r", "chest", (-22, 0, 150)), ("lowerarm_r", "upperarm_r", (-22, 0, 122)),
    ("thigh_l", "pelvis", (10, 0, 92)), ("calf_l", "thigh_l", (10, 0, 50)),
    ("thigh_r", "pelvis", (-10, 0, 92)), ("calf_r", "thigh_r", (-10, 0, 50)),
)
BONE = {name: i for i, (name, _, _) in enumerate(SKELETON)}

# Looks: skin, hair, shirt, legs, shoes (instances under /Game/Look).
CIVILIANS = (
    ("MI_Skin_light", "MI_Hair", "MI_Cloth_red", "MI_Cloth_denim", "MI_Cloth_black"),
    ("MI_Skin_mid", "MI_Hair", "MI_Cloth_green", "MI_Cloth_brown", "MI_Cloth_black"),
    ("MI_Skin_dark", "MI_Hair", "MI_Cloth_yellow", "MI_Cloth_denim", "MI_Cloth_white"),
    ("MI_Skin_light", "MI_Cloth_yellow", "MI_Cloth_blue", "MI_Cloth_grey", "MI_Cloth_brown"),
    ("MI_Skin_mid", "MI_Hair", "MI_Cloth_white", "MI_Cloth_black", "MI_Cloth_black"),
    ("MI_Skin_dark", "MI_Cloth_grey", "MI_Cloth_purple", "MI_Cloth_denim", "MI_Cloth_white"),
    ("MI_Skin_light", "MI_Cloth_brown", "MI_Cloth_grey", "MI_Cloth_brown", "MI_Cloth_black"),
    ("MI_Skin_mid", "MI_Hair", "MI_Cloth_red", "MI_Cloth_black", "MI_Cloth_white"),
    ("MI_Skin_dark", "MI_Hair", "MI_Cloth_green", "MI_Cloth_grey", "MI_Cloth_brown"),
    ("MI_Skin_light", "MI_Hair", "MI_Cloth_denim", "MI_Cloth_denim", "MI_Cloth_white"),
    ("MI_Skin_mid", "MI_Cloth_brown", "MI_Cloth_yellow", "MI_Cloth_brown", "MI_Cloth_black"),
    ("MI_Skin_dark", "MI_Hair", "MI_Cloth_white", "MI_Cloth_navy", "MI_Cloth_black"),
)
LOOKS = {f"civ-{i}": dress for i, dress in enumerate(CIVILIANS)}
LOOKS.update({
    "npc-npc_cop": ("MI_Skin_mid", "MI_Cloth_navy", "MI_Cloth_blue", "MI_Cloth_navy", "MI_Cloth_black"),
    "npc-gang": ("MI_Skin_light", "MI_Cloth_red", "MI_Cloth_red", "MI_Cloth_black", "MI_Cloth_white"),
    "npc-guard": ("MI_Skin_dark", "MI_Hair", "MI_Cloth_grey", "MI_Cloth_black", "MI_Cloth_black"),
    "npc-boss": ("MI_Skin_light", "MI_Cloth_grey", "MI_Cloth_purple", "MI_Cloth_purple", "MI_Cloth_black"),
})
# Looks the game names but never asks for in this system: one plain body serves them all.
SPARE_LOOKS = ("npc-broker", "npc-planner", "npc-forger", "npc-clerk", "npc-npc_shopkeeper", "npc-npc_inmate",
               "npc-swat", "npc-fed", "npc-npc_fisherman", "npc-npc_elder", "crew-driver")
SPARE_DRESS = ("MI_Skin_mid", "MI_Hair", "MI_Cloth_grey", "MI_Cloth_denim", "MI_Cloth_black")
HERO_DRESS = ("MI_Skin_light", "MI_Hair", "MI_Cloth_white", "MI_Cloth_denim", "MI_Cloth_brown")
HATS = {"npc-npc_cop", "npc-guard"}

# Body boxes: bone, slot, centre, size (cm).
BODY = (
    ("pelvis", "legs", (0, 0, 96), (34, 20, 18)), ("spine", "shirt", (0, 0, 115), (32, 20, 22)),
    ("chest", "shirt", (0, 0, 140), (40, 22, 28)), ("head", "skin", (0, 0, 160), (10, 10, 10)),
    ("head", "skin", (0, 0, 174), (20, 22, 24)), ("head", "hair", (0, -2, 187), (22, 24, 6)),
    ("head", "skin", (0, 12, 172), (4, 4, 6)),
    ("upperarm_l", "shirt", (23, 0, 137), (10, 11, 30)), ("lowerarm_l", "skin", (23, 0, 108), (8, 9, 30)),
    ("upperarm_r", "shirt", (-23, 0, 137), (10, 11, 30)), ("lowerarm_r", "skin", (-23, 0, 108), (8, 9, 30)),
    ("thigh_l", "legs", (10, 0, 71), (14, 15, 42)), ("calf_l", "legs", (10, 0, 29), (12, 13, 42)),
    ("calf_l", "shoes", (10, 4, 4), (12, 26, 8)),
    ("thigh_r", "legs", (-10, 0, 71), (14, 15, 42)), ("calf_r", "legs", (-10, 0, 29), (12, 13, 42)),
    ("calf_r", "shoes", (-10, 4, 4), (12, 26, 8)),
)


def body(dress, hat=False):
    m = Model({slot: look(name) for slot, name in zip(("skin", "hair", "shirt", "legs", "shoes"), dress)})
    for bone, slot, centre, size in BODY:
        m.box(slot, centre, size, joint=BONE[bone])
    if hat:
        m.box("hair", (0, 2, 190), (24, 30, 6), joint=BONE["head"])
    return m


# ---- clips: (length in s, keys, pose(phase)) --------------------------------------------------------


def _stride(phase, leg, knee, arm, lean=0.0, elbow=0.0, bounce=0.0):
    swing = wave(phase, leg)
    return {"thigh_l": (swing, 0, 0), "thigh_r": (-swing, 0, 0),
            "calf_l": (-knee * max(0.0, -wave(phase, 1, 0.15)), 0, 0),
            "calf_r": (-knee * max(0.0, wave(phase, 1, 0.15)), 0, 0),
            "upperarm_l": (-wave(phase, arm), 0, 0), "upperarm_r": (wave(phase, arm), 0, 0),
            "lowerarm_l": (elbow, 0, 0), "lowerarm_r": (elbow, 0, 0),
            "spine": (-lean, 0, 0), "lift": bounce * abs(wave(phase, 1))}


def _idle(phase):
    breath = wave(phase, 2)
    return {"spine": (breath, 0, 0), "chest": (-breath, 0, 0), "head": (0, 0, wave(phase, 4)),
            "upperarm_l": (breath, 0, 4), "upperarm_r": (breath, 0, -4)}


def _hold_pistol(phase, kick=0.0):
    return {"upperarm_r": (85 + kick, 0, 0), "lowerarm_r": (0, 0, 0), "upperarm_l": (70, 0, -25),
            "lowerarm_l": (15, 0, 0), "chest": (-kick / 4, 0, 0)}


def _hold_long(phase, kick=0.0):
    return {"upperarm_r": (60 + kick, 0, 0), "lowerarm_r": (30, 0, 0), "upperarm_l": (75 + kick, 0, -30),
            "lowerarm_l": (10, 0, 0), "chest": (-kick / 3, 0, -10)}


def _punch(side):
    other = "r" if side == "l" else "l"

    def pose(phase):
        jab = pulse(phase, 0.35, 0.35)
        return {f"upperarm_{side}": (20 + 70 * jab, 0, 0), f"lowerarm_{side}": (80 * (1 - jab), 0, 0),
                f"upperarm_{other}": (40, 0, 0), f"lowerarm_{other}": (90, 0, 0),
                "chest": (0, 0, (15 if side == "r" else -15) * jab)}
    return pose


def _swing(phase):
    arc = 160 - 150 * min(1.0, phase / 0.5)
    return {"upperarm_r": (arc, 0, 0), "lowerarm_r": (20, 0, 0), "upperarm_l": (arc * 0.9, 0, 0),
            "chest": (-10 * pulse(phase, 0.5, 0.5), 0, 0)}


def _hit(phase):
    flinch = pulse(phase, 0.25, 0.75)
    return {"spine": (14 * flinch, 0, 0), "head": (18 * flinch, 0, 0), "upperarm_l": (35 * flinch, 0, 0),
            "upperarm_r": (35 * flinch, 0, 0), "lowerarm_l": (60 * flinch, 0, 0), "lowerarm_r": (60 * flinch, 0, 0),
            "lift": -3 * flinch}


def _recoil(hold):
    return lambda phase: hold(phase, kick=25 * pulse(phase, 0.15, 0.5))


WALK = (1.0, 16, lambda p: _stride(p, 25, 35, 20, bounce=2))
RUN = (0.64, 16, lambda p: _stride(p, 45, 70, 40, lean=10, elbow=60, bounce=5))
IDLE = (2.0, 8, _idle)
HIT = (0.4, 8, _hit)
HOLD_PISTOL = (0.5, 1, _hold_pistol)
SHOOT_PISTOL = (0.35, 8, _recoil(_hold_pistol))

LOOK_CLIPS = {"idle": IDLE, "walk": WALK, "run": RUN, "hit": HIT, "aim_pistol": HOLD_PISTOL,
              "shoot_pistol": SHOOT_PISTOL}
# The player's clips by name after its prefix: the idle clip, the run clip (the WalkAnimPath setting) and
# the siblings the character loads from beside its idle clip.
PLAYER_SIBLINGS = ("hold_pistol", "hold_long", "shoot_pistol", "shoot_long", "punch_l", "punch_r", "swing", "hit",
                   "walk")
PLAYER_CLIPS = {
    "idle": IDLE, "run": RUN, "hold_pistol": HOLD_PISTOL, "hold_long": (0.5, 1, _hold_long),
    "shoot_pistol": SHOOT_PISTOL, "shoot_long": (0.4, 8, _recoil(_hold_long)), "punch_l": (0.4, 8, _punch("l")),
    "punch_r": (0.4, 8, _punch("r")), "swing": (0.6, 8, _swing), "hit": HIT, "walk": WALK,
}


def player_asset(name):
    """Object path of a player asset: the mesh "hero", or a clip by its name after the prefix."""
    full = "hero" if name == "mesh" else PLAYER_PREFIX + name
    return f"/Game/Characters/Player/SkeletalMeshes/{full}.{full}"


def people_files():
    files = {}
    looks = dict(LOOKS)
    looks.update({name: SPARE_DRESS for name in SPARE_LOOKS})
    clips = {anim: clip_glb(anim, SKELETON, clip) for anim, clip in LOOK_CLIPS.items()}
    for name, dress in looks.items():
        folder = f"{PEOPLE_PATH}/{name}/SkeletalMeshes"
        files[f"{folder}/{name}.glb"] = skinned_glb(name, SKELETON, body(dress, name in HATS))
        for anim, data in clips.items():
            files[f"{folder}/{name}{anim}.glb"] = data
    files[f"{PLAYER_PATH}/hero.glb"] = skinned_glb("hero", SKELETON, body(HERO_DRESS))
    for anim, clip in PLAYER_CLIPS.items():
        files[f"{PLAYER_PATH}/{PLAYER_PREFIX}{anim}.glb"] = clip_glb(PLAYER_PREFIX + anim, SKELETON, clip)
    return files
