    if (u_fogEnable)
        gl_FragColor.rgb = mix(u_fogColor.rgb, gl_FragColor.rgb, fogFactor());
